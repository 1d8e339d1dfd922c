#include "PictureFile.h"

#include "core/DataFile.h"

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace scenes::PictureFile {

namespace {

Picture refused(const QString &path, const QString &why)
{
    return {QImage(), u"无法读取图片 "_s + path + u"（"_s + why + u"）"_s};
}

// A GIF ends with its trailer byte; without it the pictures were cut off in the middle.
bool gifIsWhole(const QByteArray &bytes)
{
    return bytes.endsWith(';');
}

} // namespace

Picture read(const QString &path)
{
    DataFile::Contents file = DataFile::read(path, MaxBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        return refused(path, u"文件太大，不像一张图片"_s);
    // The system's own words: "No such file or directory" is not "Permission denied".
    if (!file.ok())
        return refused(path, file.reason);
    QByteArray &bytes = file.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > MaxSide || size.height() > MaxSide)
        return refused(path, u"图片太大：%1×%2"_s.arg(size.width()).arg(size.height()));
    if (reader.format() == "gif" && !gifIsWhole(bytes))
        return refused(path, u"文件不完整"_s);
    const QImage image = reader.read();
    if (image.isNull())
        return refused(path, reader.errorString());
    return {image, QString()};
}

} // namespace scenes::PictureFile
