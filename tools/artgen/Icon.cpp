// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Icon.h"

#include "SvgRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Below this size the hand-laid small drawing reads better than the large one scaled down.
constexpr int SmallBelow = 24;

Result<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(u"cannot read "_s + path);
    return file.readAll();
}

Result<> writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return Result<>::failure(u"cannot write "_s + path);
    return {};
}

} // namespace

Result<> writeThemeIcons(const QString &artDir, const QString &root, const QString &name, const QList<int> &sizes)
{
    const Result<QByteArray> large = readFile(artDir + u"/mascot.svg"_s);
    const Result<QByteArray> small = readFile(artDir + u"/mascot-16.svg"_s);
    if (!large || !small)
        return Result<>::failure(!large ? large.problem() : small.problem());
    const QDir dir(root);
    for (const int size : sizes) {
        const QString path = dir.filePath(u"%1x%1/apps/"_s.arg(size) + name + u".png"_s);
        const Result<QImage> icon = renderSvg(size < SmallBelow ? *small : *large, size);
        if (!icon)
            return Result<>::failure(u"cannot draw "_s + path + u": "_s + icon.problem());
        if (!QDir().mkpath(QFileInfo(path).path()) || !icon->save(path, "PNG"))
            return Result<>::failure(u"cannot write "_s + path);
    }
    return writeFile(dir.filePath(u"scalable/apps/"_s + name + u".svg"_s), *large);
}
