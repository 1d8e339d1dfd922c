#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>

class QPainter;

// The brush-script face of the scenes' big word. It ships as web-font subsets (one file per
// block of characters, described by unicode.json), which Qt cannot merge into one family;
// each character is drawn from the subset that holds it, loaded on first use.
class BrushFace
{
public:
    // The face in the given folder (its *.woff files and unicode.json).
    explicit BrushFace(const QString &folder);
    static BrushFace &programFace(); // fonts/ma-shan-zheng of the program folder

    bool isAvailable() const { return !m_ranges.isEmpty(); }
    // The loaded subset that draws the character at the given pixel size, or null.
    const QRawFont *fontFor(char32_t c, qreal pixelSize);

    // Draws the text centred horizontally at the top of the rectangle; characters the face
    // does not have come from the fallback font.
    void draw(QPainter &painter, const QRectF &rect, const QString &text, qreal pixelSize,
              const QColor &colour, const QFont &fallback);

private:
    struct Range
    {
        char32_t first, last;
        QString file;
    };
    QString m_folder;
    QList<Range> m_ranges;
    QHash<QString, QRawFont> m_loaded; // by file name and size
};
