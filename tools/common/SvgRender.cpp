// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgRender.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct HandleRelease
{
    void operator()(RsvgHandle *handle) const { g_object_unref(handle); }
};
struct SurfaceRelease
{
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease
{
    void operator()(cairo_t *context) const { cairo_destroy(context); }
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
    g_error_free(gerror);
    return fail(why);
}

} // namespace

Result<QImage> renderSvg(const QByteArray &document, int size)
{
    GError *gerror = nullptr;
    const std::unique_ptr<RsvgHandle, HandleRelease> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8 *>(document.constData()), gsize(document.size()), &gerror));
    if (!handle)
        return fail(gerror);

    gboolean hasViewBox = false;
    RsvgRectangle viewBox {};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr,
                                         &hasViewBox, &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0)
        return fail(u"no view box"_s);
    const double scale = size / std::max(viewBox.width, viewBox.height);
    const int width = std::max(1, qRound(viewBox.width * scale));
    const int height = std::max(1, qRound(viewBox.height * scale));

    // Cairo's ARGB32 is premultiplied and native-endian, the same layout as QImage's.
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return fail(QString::fromUtf8(cairo_status_to_string(cairo_surface_status(surface.get()))));
    {
        const std::unique_ptr<cairo_t, ContextRelease> context(cairo_create(surface.get()));
        const RsvgRectangle viewport {0, 0, double(width), double(height)};
        if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &gerror))
            return fail(gerror);
    }
    cairo_surface_flush(surface.get());
    return QImage(cairo_image_surface_get_data(surface.get()), width, height,
                  cairo_image_surface_get_stride(surface.get()), QImage::Format_ARGB32_Premultiplied)
        .copy();
}
