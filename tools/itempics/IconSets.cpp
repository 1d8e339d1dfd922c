// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "IconSets.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

Result<const IconSet *> IconSets::set(const QString &prefix)
{
    const auto it = m_sets.find(prefix);
    if (it != m_sets.end())
        return static_cast<const IconSet *>(&it->second);

    const QString base = m_dir + u'/' + prefix + u'/';
    QFile iconsFile(base + u"icons.json"_s);
    QFile infoFile(base + u"info.json"_s);
    if (!iconsFile.open(QIODevice::ReadOnly) || !infoFile.open(QIODevice::ReadOnly))
        return Result<const IconSet *>::failure(u"missing picture source: "_s + base + u"icons.json / info.json"_s);
    QJsonParseError parseError;
    const QJsonObject icons = QJsonDocument::fromJson(iconsFile.readAll(), &parseError).object();
    const QJsonObject info = QJsonDocument::fromJson(infoFile.readAll()).object();
    if (icons.isEmpty() || info.isEmpty())
        return Result<const IconSet *>::failure(u"cannot read picture source "_s + base + u": "_s + parseError.errorString());

    IconSet s;
    s.prefix = prefix;
    s.name = info.value(u"name"_s).toString();
    const QJsonObject author = info.value(u"author"_s).toObject();
    s.author = author.value(u"name"_s).toString();
    s.authorUrl = author.value(u"url"_s).toString();
    const QJsonObject licence = info.value(u"license"_s).toObject();
    s.licence = licence.value(u"title"_s).toString();
    s.licenceSpdx = licence.value(u"spdx"_s).toString();
    s.licenceUrl = licence.value(u"url"_s).toString();
    s.icons = icons.value(u"icons"_s).toObject();
    s.aliases = icons.value(u"aliases"_s).toObject();
    s.width = icons.value(u"width"_s).toDouble(16);
    s.height = icons.value(u"height"_s).toDouble(16);
    return static_cast<const IconSet *>(&m_sets.emplace(prefix, std::move(s)).first->second);
}

QByteArray IconSets::svg(const QString &prefix, const QString &name)
{
    const Result<const IconSet *> found = set(prefix);
    const IconSet *s = found ? *found : nullptr;
    if (!s)
        return {};
    // Aliases may chain and may add flips of their own.
    QString key = name;
    bool hFlip = false, vFlip = false;
    int rotate = 0;
    for (int depth = 0; depth < 8 && !s->icons.contains(key); ++depth) {
        const QJsonObject alias = s->aliases.value(key).toObject();
        if (alias.isEmpty())
            return {};
        hFlip ^= alias.value(u"hFlip"_s).toBool();
        vFlip ^= alias.value(u"vFlip"_s).toBool();
        rotate += alias.value(u"rotate"_s).toInt();
        key = alias.value(u"parent"_s).toString();
    }
    const QJsonObject icon = s->icons.value(key).toObject();
    if (icon.isEmpty())
        return {};
    hFlip ^= icon.value(u"hFlip"_s).toBool();
    vFlip ^= icon.value(u"vFlip"_s).toBool();
    rotate += icon.value(u"rotate"_s).toInt();

    const double left = icon.value(u"left"_s).toDouble(0);
    const double top = icon.value(u"top"_s).toDouble(0);
    const double w = icon.value(u"width"_s).toDouble(s->width);
    const double h = icon.value(u"height"_s).toDouble(s->height);
    QString body = icon.value(u"body"_s).toString();
    if (hFlip || vFlip || rotate % 4) {
        const QString cx = QString::number(left + w / 2), cy = QString::number(top + h / 2);
        QString t = u"translate("_s + cx + u' ' + cy + u") rotate("_s + QString::number((rotate % 4) * 90)
            + u") scale("_s + (hFlip ? u"-1"_s : u"1"_s) + u' ' + (vFlip ? u"-1"_s : u"1"_s)
            + u") translate(-"_s + cx + u" -"_s + cy + u')';
        body = u"<g transform=\""_s + t + u"\">"_s + body + u"</g>"_s;
    }
    const QString doc = u"<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\""_s
        + QString::number(left) + u' ' + QString::number(top) + u' ' + QString::number(w) + u' '
        + QString::number(h) + u"\">"_s + body + u"</svg>"_s;
    return doc.toUtf8();
}

QImage trimmed(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int x0 = argb.width(), y0 = argb.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return {};
    return argb.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
