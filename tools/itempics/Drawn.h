#pragma once

#include <QImage>
#include <QString>

// Cartoon pictures for things no emoji set shows (or shows wrongly), in the same flat
// emoji style. Each comes in numbered variants; returns a null image for unknown names.
QImage drawPicture(const QString &name, int variant, int size);
