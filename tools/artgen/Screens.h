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

// Every picture of the game except the window icon, in the order written.
QList<Picture> paintScreens(const Fonts &fonts);
