#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct Fonts;

struct Picture
{
    QString file;
    QImage image;
};

// Every picture of the game's screens, in the order written: the drawings of artDir
// (data/art) with the words of each screen laid out on them. Empty, with the reason in
// error, when a drawing is missing or does not render.
QList<Picture> drawScreens(const Fonts &fonts, const QString &artDir, QString *error);
