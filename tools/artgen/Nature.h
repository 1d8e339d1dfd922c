#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

class Face;
class QPainter;

// Places where decoration must not go: words, the picture grid and the like.
struct Keepout
{
    QList<QRectF> rects;
    bool hits(const QRectF &r) const;
};

// The spring meadow every screen stands on: bright and hazy at the top,
// grassier towards the bottom. Grass and light spots stay out of calm.
QImage paintMeadow(QSize size, quint32 seed, const Keepout &calm);

// Glowing dandelion seeds drifting over the meadow, blurred the higher they fly.
void paintSeedPuffs(QImage &image, int count, quint32 seed, const Keepout &keep);
void drawSeed(QPainter &p, QPointF pos, qreal size, qreal angleDeg, qreal alpha);

// A blade of grass along a cubic curve from base to tip.
struct Blade
{
    QPointF base, c1, c2, tip;
    qreal width = 30;
};
void paintGrassBlade(QImage &image, const Blade &blade);
// A small clump of blades growing from around foot.
void paintGrassTuft(QImage &image, QPointF foot, qreal height, int blades, quint32 seed);

struct Daisy
{
    QPointF centre;
    qreal radius = 40;
    qreal tilt = 0;      // degrees the flower face is turned
    qreal squash = 1;    // 1 faces the viewer, smaller leans back
    QPointF stemFoot;    // where the stem leaves the picture
    quint32 seed = 1;
};
void paintDaisy(QImage &image, const Daisy &daisy);

void paintSleepingBee(QImage &image, QPointF at, qreal scale, qreal angleDeg, const Face &zFace);
void paintDandelionClock(QImage &image, QPointF head, qreal radius, QPointF stemFoot, quint32 seed);
