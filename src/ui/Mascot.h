#pragma once

#include <QRectF>

class QPainter;

// The game's mascot: a smiling yellow face wearing a grey headset with a small microphone at
// its lower right. The artwork paints it as the studio logo and the icon; the listening sign
// gives it its moods.
namespace mascot {

struct Look
{
    enum class Eyes { Open, Closed };
    enum class Mouth { Smile, Talking, Grin, Wondering };
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    qreal mouthOpen = 0; // 0 to 1, for Talking
};

void drawHeadsetFace(QPainter &p, const QRectF &box, const Look &look = {});

} // namespace mascot
