/*
 * Finds a picture name in a fixed table of drawing functions, paints it on a transparent canvas
 * and returns the trimmed result, or a null image when no entry matches.
 */
#include "Drawn.h"
#include "DrawKit.h"
#include "IconSets.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Entry
{
    QLatin1StringView name;
    void (*draw)(QPainter &, int);
};

} // namespace

QImage drawPicture(const QString &name, int variant, int size)
{
    static constexpr std::array entries{
        Entry{"gourd"_L1, drawGourd},
        Entry{"pumpkin"_L1, drawPumpkin},
        Entry{"chrysanthemum"_L1, drawChrysanthemum},
        Entry{"wheat"_L1, drawWheat},
        Entry{"rice"_L1, drawRice},
        Entry{"ostrich"_L1, drawOstrich},
        Entry{"tank"_L1, drawTank},
        Entry{"bridge"_L1, drawBridge},
        Entry{"greatwall"_L1, drawGreatWall},
        Entry{"windmill"_L1, drawWindmill},
        Entry{"carrier"_L1, drawCarrier},
        Entry{"balloon"_L1, drawBalloon},
        Entry{"bun"_L1, drawBun},
        Entry{"jet"_L1, drawJet},
        Entry{"rowboat"_L1, drawRowboat},
        Entry{"window"_L1, drawWindow},
        Entry{"cabbage"_L1, drawCabbage},
    };
    for (const Entry &e : entries) {
        if (name != e.name)
            continue;
        // Drawings use a 100-unit box; the margin lets leaves and flames stick out.
        QImage image(size * 3 / 2, size * 3 / 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so clear it before painting.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The shift comes before the scale and so counts in pixels: size 200 gives a 300-pixel
        // canvas with the box from 50 to 250.
        p.translate(size / 4.0, size / 4.0);
        p.scale(size / 100.0, size / 100.0);
        e.draw(p, variant);
        // Close the painter before the image is read.
        p.end();
        return trimmed(image);
    }
    return {};
}
