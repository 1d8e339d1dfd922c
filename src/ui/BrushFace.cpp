// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrushFace.h"

#include "core/DataFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace brushface {

Result<> load(const QString &fontFile)
{
    // Registered once per file as it is: every game made in a process shares the face.
    static QHash<QString, QByteArray> registered;
    const QFileInfo info(fontFile);
    const QByteArray stamp = QByteArray::number(info.size()) + ':' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    if (info.isFile() && registered.value(fontFile) == stamp)
        return {};
    // Looked at first as the regular-file reader does: a named pipe under the font's name would
    // hold the font loader, and the game, for good.
    if (const DataFile::Contents file = DataFile::look(fontFile, MaxBytes); !file.ok())
        return Result<>::failure(u"毛笔字体 %1 不能用（%2），大字改用楷体"_s.arg(fontFile, file.plainReason));
    // Then registered by its path, so that the font is mapped and only the pages of the glyphs
    // drawn are read: from memory, the whole face stayed resident (6 MB).
    if (QFontDatabase::addApplicationFont(fontFile) < 0)
        return Result<>::failure(u"毛笔字体 %1 不是能用的字体文件，大字改用楷体"_s.arg(fontFile));
    registered.insert(fontFile, stamp);
    return {};
}

QStringList families()
{
    return {u"Ma Shan Zheng"_s, u"LXGW WenKai"_s, u"AR PL UKai CN"_s};
}

QPixmap highlight(const QPixmap &ground, const QString &word, const QRect &ink)
{
    QFont font;
    font.setFamilies(families());
    font.setPixelSize(40);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, font, word);
    // Onto the painted word's ink, whatever face this machine draws it with.
    const QRectF box = path.boundingRect();
    if (box.isEmpty())
        return ground;
    const qreal scale = std::min(ink.width() / box.width(), ink.height() / box.height());
    QTransform place;
    place.translate(ink.left() + (ink.width() - box.width() * scale) / 2, ink.top() + (ink.height() - box.height() * scale) / 2);
    place.scale(scale, scale);
    place.translate(-box.left(), -box.top());
    path = place.map(path);

    QPixmap out = ground;
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(path, QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QLinearGradient red(ink.topLeft(), ink.bottomLeft());
        red.setColorAt(0, QColor(0xf4, 0x4a, 0x3a));
        red.setColorAt(1, QColor(0xc8, 0x1a, 0x1e));
        p.fillPath(path, red);
    }
    // A picture painted on keeps its painter's engine, with the buffers the word's outline
    // grew in it, for as long as it lives: the copy kept has none (a scene's red words held
    // 9 MB that way at 1366 x 768).
    return out.copy();
}

} // namespace brushface
