#include "Fonts.h"

#include <QDir>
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

bool loadWebFace(Face &face, const QString &dir, QString *error)
{
    // woff loads several times faster than woff2 and both carry the same glyphs.
    const QDir files(dir);
    QStringList names = files.entryList({u"*.woff"_s}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        names = files.entryList({u"*.woff2"_s}, QDir::Files, QDir::Name);
    for (const QString &name : std::as_const(names)) {
        if (!face.addFile(files.filePath(name))) {
            *error = u"cannot load font "_s + files.filePath(name);
            return false;
        }
    }
    if (face.isEmpty()) {
        *error = u"no font files in "_s + dir;
        return false;
    }
    return true;
}
} // namespace

bool Face::addFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QRawFont raw(file.readAll(), kRefPx, QFont::PreferNoHinting);
    if (!raw.isValid())
        return false;
    m_fonts.append(raw);
    return true;
}

bool Face::addSystemFont(const QString &family, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(int(kRefPx));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != family)
        return false;
    m_fonts.append(raw);
    return true;
}

const QRawFont *Face::fontFor(char32_t c) const
{
    for (const QRawFont &raw : m_fonts) {
        if (raw.supportsCharacter(c))
            return &raw;
    }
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

bool Fonts::load(const QString &fontsDir, QString *error)
{
    const QDir dir(fontsDir);
    if (!loadWebFace(brush, dir.filePath(u"ma-shan-zheng/files"_s), error)
        || !loadWebFace(round, dir.filePath(u"zcool-kuaile/files"_s), error))
        return false;

    kaiFamily = u"LXGW WenKai"_s;
    if (!kai.addSystemFont(kaiFamily, QFont::Normal) || !kaiBold.addSystemFont(kaiFamily, QFont::Bold)) {
        *error = u"the font LXGW WenKai is not installed (Debian package fonts-lxgw-wenkai)"_s;
        return false;
    }
    // The brush faces lack a few signs such as the middle dot.
    brush.setFallback(&kaiBold);
    round.setFallback(&kaiBold);
    return true;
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
