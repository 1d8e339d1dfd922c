// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <QFile>
#include <QTransform>

using namespace Qt::StringLiterals;

namespace {
// Outlines are fetched unhinted at this size and scaled, so every size shares one shape.
constexpr qreal kRefPx = 200;

QString charString(uint c)
{
    return QStringView(QChar::fromUcs4(char32_t(c))).toString();
}
} // namespace

bool Face::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_font = QRawFont(file.readAll(), kRefPx, QFont::PreferNoHinting);
    return m_font.isValid();
}

bool Face::loadSystemFont(const QString &family, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(int(kRefPx));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    m_font = QRawFont::fromFont(font);
    return m_font.isValid() && m_font.familyName() == family;
}

const QRawFont *Face::fontFor(char32_t c) const
{
    if (m_font.supportsCharacter(c))
        return &m_font;
    return m_fallback ? m_fallback->fontFor(c) : nullptr;
}

QPainterPath Face::path(const QString &text, qreal px, qreal tracking) const
{
    QPainterPath out;
    // Brush strokes overlap inside a glyph; even-odd filling would punch holes there.
    out.setFillRule(Qt::WindingFill);
    const qreal scale = px / kRefPx;
    qreal x = 0;
    for (const uint c : text.toUcs4()) {
        const QRawFont *raw = fontFor(char32_t(c));
        if (!raw) {
            if (!m_missing.contains(charString(c)))
                m_missing += charString(c);
            continue;
        }
        const QList<quint32> glyphs = raw->glyphIndexesForString(charString(c));
        if (glyphs.isEmpty())
            continue;
        const QList<QPointF> advances = raw->advancesForGlyphIndexes(glyphs);
        const QPainterPath glyph = raw->pathForGlyph(glyphs.first());
        out.addPath(QTransform(scale, 0, 0, scale, x, 0).map(glyph));
        x += advances.first().x() * scale + tracking * px;
    }
    return out;
}

qreal fitPx(const Face &face, const QString &text, QSizeF box, qreal maxPx, qreal tracking)
{
    const qreal ref = 100;
    const QRectF ink = face.path(text, ref, tracking).boundingRect();
    qreal px = maxPx;
    if (ink.width() > 0)
        px = std::min(px, ref * box.width() / ink.width());
    if (ink.height() > 0)
        px = std::min(px, ref * box.height() / ink.height());
    return px;
}

Result<> Fonts::load(const QString &brushFile, const QString &roundFile)
{
    for (const auto &[face, file] : {std::pair{&brush, brushFile}, std::pair{&round, roundFile}}) {
        if (!face->loadFile(file))
            return Result<>::failure(u"cannot load font "_s + file);
    }
    kaiFamily = u"LXGW WenKai"_s;
    if (!kai.loadSystemFont(kaiFamily, QFont::Normal) || !kaiBold.loadSystemFont(kaiFamily, QFont::Bold))
        return Result<>::failure(u"the font LXGW WenKai is not installed (Debian package fonts-lxgw-wenkai)"_s);
    // The brush faces lack a few signs such as the middle dot.
    brush.setFallback(&kaiBold);
    round.setFallback(&kaiBold);
    return {};
}

QString Fonts::missing() const
{
    return brush.missing() + round.missing() + kai.missing() + kaiBold.missing();
}

QFont Fonts::bodyFont(int pixelSize, bool bold) const
{
    QFont font(kaiFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
