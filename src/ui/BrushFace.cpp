#include "BrushFace.h"

#include "app/ProgramFolder.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

using namespace Qt::StringLiterals;

BrushFace::BrushFace(const QString &folder) : m_folder(folder)
{
    QFile file(folder + u"/unicode.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject subsets = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = subsets.begin(); it != subsets.end(); ++it) {
        // "[12]" names ma-shan-zheng-12-400-normal.woff; "latin" the latin subset.
        QString key = it.key();
        key.remove(u'[').remove(u']');
        const QString fileName = u"ma-shan-zheng-"_s + key + u"-400-normal.woff"_s;
        for (const QString &part : it.value().toString().split(u',', Qt::SkipEmptyParts)) {
            const QStringList bounds = part.trimmed().mid(2).split(u'-');
            bool ok1 = false, ok2 = true;
            const uint first = bounds.value(0).toUInt(&ok1, 16);
            const uint last = bounds.size() > 1 ? bounds.value(1).toUInt(&ok2, 16) : first;
            if (ok1 && ok2)
                m_ranges.append({char32_t(first), char32_t(last), fileName});
        }
    }
}

BrushFace &BrushFace::programFace()
{
    static BrushFace face(programFile(u"fonts/ma-shan-zheng"_s));
    return face;
}

const QRawFont *BrushFace::fontFor(char32_t c, qreal pixelSize)
{
    for (const Range &r : std::as_const(m_ranges)) {
        if (c < r.first || c > r.last)
            continue;
        const QString key = r.file + u'@' + QString::number(pixelSize);
        auto it = m_loaded.find(key);
        if (it == m_loaded.end()) {
            QFile file(m_folder + u'/' + r.file);
            QRawFont raw;
            if (file.open(QIODevice::ReadOnly))
                raw.loadFromData(file.readAll(), pixelSize, QFont::PreferNoHinting);
            it = m_loaded.insert(key, raw);
        }
        return it->isValid() && it->supportsCharacter(c) ? &*it : nullptr;
    }
    return nullptr;
}

void BrushFace::draw(QPainter &painter, const QRectF &rect, const QString &text, qreal pixelSize,
                     const QColor &colour, const QFont &fallback)
{
    struct Piece
    {
        const QRawFont *raw;
        quint32 glyph;
        QString text;
        qreal advance;
    };
    QFont fallbackFont = fallback;
    fallbackFont.setPixelSize(int(pixelSize));
    const QFontMetricsF fallbackMetrics(fallbackFont);
    QList<Piece> pieces;
    qreal width = 0;
    qreal ascent = fallbackMetrics.ascent();
    for (const uint c : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        Piece p{fontFor(char32_t(c), pixelSize), 0, one, 0};
        if (p.raw) {
            const QList<quint32> glyphs = p.raw->glyphIndexesForString(one);
            p.glyph = glyphs.value(0);
            p.advance = p.raw->advancesForGlyphIndexes(glyphs).value(0).x();
            ascent = qMax(ascent, p.raw->ascent());
        } else {
            p.advance = fallbackMetrics.horizontalAdvance(one);
        }
        width += p.advance;
        pieces.append(p);
    }
    qreal x = rect.left() + (rect.width() - width) / 2;
    const qreal baseline = rect.top() + ascent;
    painter.save();
    painter.setPen(colour);
    painter.setFont(fallbackFont);
    for (const Piece &p : std::as_const(pieces)) {
        if (p.raw) {
            QGlyphRun run;
            run.setRawFont(*p.raw);
            run.setGlyphIndexes({p.glyph});
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(x, baseline), run);
        } else {
            painter.drawText(QPointF(x, baseline), p.text);
        }
        x += p.advance;
    }
    painter.restore();
}
