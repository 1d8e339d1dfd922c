#include "GifWriter.h"

#include <QFile>
#include <gif_lib.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

bool writeGif(const QImage &image, const QString &path, QString *error)
{
    if (image.isNull())
        return fail(error, u"empty image"_s);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    const size_t n = size_t(w) * size_t(h);
    std::vector<GifByteType> r(n), g(n), b(n), indexes(n);
    for (int y = 0; y < h; ++y) {
        const uchar *line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            r[i] = line[3 * x];
            g[i] = line[3 * x + 1];
            b[i] = line[3 * x + 2];
        }
    }
    int colours = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, r.data(), g.data(), b.data(),
                          indexes.data(), palette.data()) == GIF_ERROR)
        return fail(error, u"colour quantisation failed"_s);

    ColorMapObject *map = GifMakeMapObject(256, palette.data());
    if (!map)
        return fail(error, u"out of memory"_s);

    int status = 0;
    const QByteArray name = QFile::encodeName(path);
    GifFileType *gif = EGifOpenFileName(name.constData(), false, &status);
    if (!gif) {
        GifFreeMapObject(map);
        return fail(error, u"cannot create "_s + path);
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &status) == GIF_ERROR)
        ok = false;
    if (!ok)
        return fail(error, u"cannot write "_s + path);
    return true;
}
