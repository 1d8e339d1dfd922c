#include "GifWriter.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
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

    QString why;
    const int fd = createPublicFile(path, &why);
    if (fd < 0) {
        GifFreeMapObject(map);
        return fail(error, u"cannot create "_s + path + u": "_s + why);
    }
    int status = 0;
    GifFileType *gif = EGifOpenFileHandle(fd, &status); // closes fd when it is closed itself
    if (!gif) {
        ::close(fd);
        GifFreeMapObject(map);
        QFile::remove(path);
        return fail(error, u"cannot create "_s + path + u": "_s + gifError(status));
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    const int writeStatus = gif->Error;
    GifFreeMapObject(map);
    int closeStatus = 0;
    const bool closed = EGifCloseFile(gif, &closeStatus) != GIF_ERROR;
    if (!ok || !closed) {
        // A cut-off picture must not pass for a finished one.
        QFile::remove(path);
        return fail(error, u"cannot write "_s + path + u": "_s + gifError(ok ? closeStatus : writeStatus));
    }
    return true;
}
