// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GifWriter.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <libimagequant.h>
#include <memory>
#include <omp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
Result<> fail(const QString &why)
{
    return Result<>::failure(why);
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QString::number(code);
}

// giflib's EGifOpenFileName creates files for their owner alone; the pictures are
// installed for every user, so the file is made here, readable by all.
// Returns the descriptor, or -1 with the system's reason in `why`.
int createPublicFile(const QString &path, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // open() leaves the mode to the umask, and a file that was already there keeps its own.
    if (fd >= 0 && ::fchmod(fd, 0644) == 0)
        return fd;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    return -1;
}

template <typename T, void (*destroy)(T *)>
struct Destroy
{
    void operator()(T *object) const { destroy(object); }
};
using LiqAttr = std::unique_ptr<liq_attr, Destroy<liq_attr, liq_attr_destroy>>;
using LiqImage = std::unique_ptr<liq_image, Destroy<liq_image, liq_image_destroy>>;
using LiqResult = std::unique_ptr<liq_result, Destroy<liq_result, liq_result_destroy>>;

// libimagequant adds up its colour averages in one partial sum per OpenMP thread, so
// the palette could change in its last bits with the number of cores. One thread
// gives the same picture on every machine.
class OneThread
{
public:
    OneThread() : m_threads(omp_get_max_threads()) { omp_set_num_threads(1); }
    ~OneThread() { omp_set_num_threads(m_threads); }
    OneThread(const OneThread &) = delete;
    OneThread &operator=(const OneThread &) = delete;

private:
    int m_threads;
};

// Full error diffusion: libimagequant holds it back along edges, a flat colour with
// its own palette entry gets no noise, and on skies and soft shading it hides the
// steps between the palette's colours.
constexpr float DitherLevel = 1.0f;

struct Indexed
{
    std::vector<GifColorType> palette;
    std::vector<GifByteType> pixels;
};

// `rgba` is opaque, four bytes a pixel, its rows without gaps between them.
bool quantise(const QImage &rgba, Indexed *out)
{
    const OneThread oneThread;
    const LiqAttr attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK)
        return false;
    const int w = rgba.width();
    const int h = rgba.height();
    const LiqImage image(liq_image_create_rgba(attr.get(), rgba.constBits(), w, h, 0));
    if (!image)
        return false;
    liq_result *quantised = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantised) != LIQ_OK)
        return false;
    const LiqResult result(quantised);
    if (liq_set_dithering_level(result.get(), DitherLevel) != LIQ_OK)
        return false;
    out->pixels.resize(size_t(w) * size_t(h));
    if (liq_write_remapped_image(result.get(), image.get(), out->pixels.data(), out->pixels.size()) != LIQ_OK)
        return false;
    // Remapping refines the palette, so it is read afterwards.
    const liq_palette *palette = liq_get_palette(result.get());
    out->palette.clear();
    for (unsigned i = 0; i < palette->count; ++i)
        out->palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    return true;
}
} // namespace

Result<> writeGif(const QImage &image, const QString &path)
{
    if (image.isNull())
        return fail(u"empty image"_s);
    // The GIF has no transparent colour, so RGB888 drops any alpha; RGBX8888 then hands
    // libimagequant r, g, b, a bytes with a = 255, in rows that need no padding.
    const QImage rgba = image.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGBX8888);
    const int w = rgba.width();
    const int h = rgba.height();
    Indexed indexed;
    if (!quantise(rgba, &indexed))
        return fail(u"colour quantisation failed"_s);
    // A GIF colour table holds a power of two of entries; the spare ones stay black.
    const int bits = GifBitSize(int(indexed.palette.size()));
    indexed.palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});

    ColorMapObject *map = GifMakeMapObject(1 << bits, indexed.palette.data());
    if (!map)
        return fail(u"out of memory"_s);

    QString why;
    const int fd = createPublicFile(path, &why);
    if (fd < 0) {
        GifFreeMapObject(map);
        return fail(u"cannot create "_s + path + u": "_s + why);
    }
    int status = 0;
    GifFileType *gif = EGifOpenFileHandle(fd, &status); // closes fd when it is closed itself
    if (!gif) {
        ::close(fd);
        GifFreeMapObject(map);
        QFile::remove(path);
        return fail(u"cannot create "_s + path + u": "_s + gifError(status));
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    const int writeStatus = gif->Error;
    GifFreeMapObject(map);
    int closeStatus = 0;
    const bool closed = EGifCloseFile(gif, &closeStatus) != GIF_ERROR;
    if (!ok || !closed) {
        // A cut-off picture must not pass for a finished one.
        QFile::remove(path);
        return fail(u"cannot write "_s + path + u": "_s + gifError(ok ? closeStatus : writeStatus));
    }
    return {};
}
