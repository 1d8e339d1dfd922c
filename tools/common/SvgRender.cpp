// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgRender.h"

#include <QLibrary>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// librsvg and cairo, loaded the first time a drawing is rendered: the game needs them only for
// a small picture shown larger than the build made it, and linked in, they and what they load
// held 4 MB of every game's memory.
struct Rsvg
{
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create) surfaceCreate = nullptr;
    decltype(&cairo_surface_status) surfaceStatus = nullptr;
    decltype(&cairo_status_to_string) statusText = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
    decltype(&cairo_image_surface_get_data) surfaceData = nullptr;
    decltype(&cairo_image_surface_get_stride) surfaceStride = nullptr;
    decltype(&cairo_create) contextCreate = nullptr;
    decltype(&cairo_destroy) contextDestroy = nullptr;
    QString problem; // why it could not be loaded; empty when it was
};

const Rsvg &rsvg()
{
    static const Rsvg loaded = [] {
        Rsvg r;
        // Never unloaded (a QLibrary going away leaves it loaded): a drawing may be under way
        // on another thread as the game ends.
        static QLibrary loadedLibrary(u"rsvg-2"_s, 2);
        QLibrary *library = &loadedLibrary;
        if (!library->load()) {
            r.problem = library->errorString();
            return r;
        }
        // librsvg brings cairo and GLib with it: their functions are found through it.
        bool all = true;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library->resolve(name));
            if (!function && all) {
                all = false;
                r.problem = u"%1 has no %2"_s.arg(library->fileName(), QString::fromLatin1(name));
            }
        };
        resolve(r.newFromData, "rsvg_handle_new_from_data");
        resolve(r.intrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
        resolve(r.renderDocument, "rsvg_handle_render_document");
        resolve(r.objectUnref, "g_object_unref");
        resolve(r.errorFree, "g_error_free");
        resolve(r.surfaceCreate, "cairo_image_surface_create");
        resolve(r.surfaceStatus, "cairo_surface_status");
        resolve(r.statusText, "cairo_status_to_string");
        resolve(r.surfaceFlush, "cairo_surface_flush");
        resolve(r.surfaceDestroy, "cairo_surface_destroy");
        resolve(r.surfaceData, "cairo_image_surface_get_data");
        resolve(r.surfaceStride, "cairo_image_surface_get_stride");
        resolve(r.contextCreate, "cairo_create");
        resolve(r.contextDestroy, "cairo_destroy");
        return r;
    }();
    return loaded;
}

struct HandleRelease
{
    void operator()(RsvgHandle *handle) const { rsvg().objectUnref(handle); }
};
struct SurfaceRelease
{
    void operator()(cairo_surface_t *surface) const { rsvg().surfaceDestroy(surface); }
};
struct ContextRelease
{
    void operator()(cairo_t *context) const { rsvg().contextDestroy(context); }
};

Result<QImage> fail(const QString &why)
{
    return Result<QImage>::failure(why);
}

Result<QImage> fail(GError *gerror)
{
    if (!gerror)
        return fail(u"librsvg gave no reason"_s);
    const QString why = QString::fromUtf8(gerror->message);
    rsvg().errorFree(gerror);
    return fail(why);
}

} // namespace

Result<QImage> renderSvg(const QByteArray &document, int size)
{
    const Rsvg &r = rsvg();
    if (!r.problem.isEmpty())
        return fail(u"librsvg could not be loaded: %1"_s.arg(r.problem));
    GError *gerror = nullptr;
    const std::unique_ptr<RsvgHandle, HandleRelease> handle(r.newFromData(
        reinterpret_cast<const guint8 *>(document.constData()), gsize(document.size()), &gerror));
    if (!handle)
        return fail(gerror);

    gboolean hasViewBox = false;
    RsvgRectangle viewBox {};
    r.intrinsicDimensions(handle.get(), nullptr, nullptr, nullptr, nullptr,
                                         &hasViewBox, &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0)
        return fail(u"no view box"_s);
    const double scale = size / std::max(viewBox.width, viewBox.height);
    const int width = std::max(1, qRound(viewBox.width * scale));
    const int height = std::max(1, qRound(viewBox.height * scale));

    // Cairo's ARGB32 is premultiplied and native-endian, the same layout as QImage's.
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        r.surfaceCreate(CAIRO_FORMAT_ARGB32, width, height));
    if (r.surfaceStatus(surface.get()) != CAIRO_STATUS_SUCCESS)
        return fail(QString::fromUtf8(r.statusText(r.surfaceStatus(surface.get()))));
    {
        const std::unique_ptr<cairo_t, ContextRelease> context(r.contextCreate(surface.get()));
        const RsvgRectangle viewport {0, 0, double(width), double(height)};
        if (!r.renderDocument(handle.get(), context.get(), &viewport, &gerror))
            return fail(gerror);
    }
    r.surfaceFlush(surface.get());
    return QImage(r.surfaceData(surface.get()), width, height,
                  r.surfaceStride(surface.get()), QImage::Format_ARGB32_Premultiplied)
        .copy();
}
