#include "Icon.h"

#include "SvgRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Below this size the hand-laid small drawing reads better than the large one scaled down.
constexpr int SmallBelow = 24;

bool readFile(const QString &path, QByteArray *data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + path;
        return false;
    }
    *data = file.readAll();
    return true;
}

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
        || file.write(data) != data.size()) {
        *error = u"cannot write "_s + path;
        return false;
    }
    return true;
}

} // namespace

bool writeThemeIcons(const QString &artDir, const QString &root, const QString &name, const QList<int> &sizes,
                     QString *error)
{
    QByteArray large, small;
    if (!readFile(artDir + u"/mascot.svg"_s, &large, error) || !readFile(artDir + u"/mascot-16.svg"_s, &small, error))
        return false;
    const QDir dir(root);
    for (const int size : sizes) {
        const QString path = dir.filePath(u"%1x%1/apps/"_s.arg(size) + name + u".png"_s);
        QString why;
        const QImage icon = renderSvg(size < SmallBelow ? small : large, size, &why);
        if (icon.isNull() || !QDir().mkpath(QFileInfo(path).path()) || !icon.save(path, "PNG")) {
            *error = u"cannot draw "_s + path + (why.isEmpty() ? QString() : u": "_s + why);
            return false;
        }
    }
    return writeFile(dir.filePath(u"scalable/apps/"_s + name + u".svg"_s), large, error);
}
