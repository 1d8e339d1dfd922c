#pragma once

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

// One typeface, possibly spread over several font files: the web fonts come
// split into unicode-range subsets that all carry the same family name, so
// every character is looked up in the file that really holds it.
class Face
{
public:
    bool addFile(const QString &path);
    bool addSystemFont(const QString &family, QFont::Weight weight);
    // Characters this face lacks are taken from the fallback face.
    void setFallback(const Face *face) { m_fallback = face; }
    bool isEmpty() const { return m_fonts.isEmpty(); }

    // Characters asked for so far but found neither here nor in the fallback.
    QString missing() const { return m_missing; }
    // Outline of one line of text at pixel size px, pen starting at (0, 0) on
    // the baseline; tracking is extra room between letters, in ems.
    QPainterPath path(const QString &text, qreal px, qreal tracking = 0) const;

private:
    const QRawFont *fontFor(char32_t c) const;

    QList<QRawFont> m_fonts;
    const Face *m_fallback = nullptr;
    mutable QString m_missing;
};

struct Fonts
{
    Face brush;    // Ma Shan Zheng: command words, vocabulary, banners
    Face round;    // ZCOOL KuaiLe: the program name and other playful bits
    Face kai;      // LXGW WenKai
    Face kaiBold;  // LXGW WenKai Bold: the help titles
    QString kaiFamily;

    // fontsDir is the @fontsource folder of node_modules.
    bool load(const QString &fontsDir, QString *error);
    // Characters any face could not paint, so the run can fail instead of
    // quietly leaving gaps in the pictures.
    QString missing() const;
    QFont bodyFont(int pixelSize, bool bold = false) const;
};
