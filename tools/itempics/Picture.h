#pragma once

#include "IconSets.h"
#include "Shot.h"

#include <QImage>

// Turns a shot's source into a trimmed picture with transparent surroundings.
class PictureMaker
{
public:
    explicit PictureMaker(IconSets &sets) : m_sets(sets) { }
    QImage make(const Shot &shot, int size, QString *error);

private:
    IconSets &m_sets;
};

// Fills a one-colour silhouette with colour bands ("#c1|.45|#c2", top to bottom)
// and its enclosed holes with a pale tint, so it reads as a coloured sticker.
QImage colourSilhouette(const QImage &shape, const QString &paint);
QImage shiftHue(const QImage &image, int degrees);
