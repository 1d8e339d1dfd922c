// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Mascot.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMascot, "miraduoka.mascot")

namespace mascot {

namespace {

// Below this size the hand-laid small picture reads better than the large face scaled down.
constexpr qreal TinyBelow = 24;

QSvgRenderer &renderer(const QString &file)
{
    static std::map<QString, std::unique_ptr<QSvgRenderer>> loaded;
    std::unique_ptr<QSvgRenderer> &r = loaded[file];
    if (!r) {
        r = std::make_unique<QSvgRenderer>(file);
        if (!r->isValid())
            qCWarning(lcMascot) << "cannot read the mascot's drawing" << file;
    }
    return *r;
}

// Draws one group of the drawing where it stands in the whole, the view box mapped onto
// square; scale grows it around its own centre.
void drawPart(QPainter &p, QSvgRenderer &svg, const QString &id, const QRectF &square, QSizeF scale = {1, 1})
{
    if (!svg.elementExists(id)) {
        qCWarning(lcMascot) << "the mascot's drawing has no" << id;
        return;
    }
    const QRectF view = svg.viewBoxF();
    const qreal k = square.width() / view.width();
    const QRectF part = svg.boundsOnElement(id);
    QRectF target(square.topLeft() + (part.topLeft() - view.topLeft()) * k, part.size() * k);
    const QPointF centre = target.center();
    target.setSize(QSizeF(target.width() * scale.width(), target.height() * scale.height()));
    target.moveCenter(centre);
    svg.render(&p, id, target);
}

QString mouthId(Look::Mouth mouth)
{
    switch (mouth) {
    case Look::Mouth::Smile: return u"mouth-smile"_s;
    case Look::Mouth::Talking: return u"mouth-talking"_s;
    case Look::Mouth::Grin: return u"mouth-grin"_s;
    case Look::Mouth::Wondering: return u"mouth-wondering"_s;
    }
    return u"mouth-smile"_s;
}

} // namespace

void drawHeadsetFace(QPainter &p, const QRectF &box, const Look &look)
{
    const qreal s = std::min(box.width(), box.height());
    const QRectF square(box.topLeft(), QSizeF(s, s));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The small picture has one look only: there is no room for moods at 16 pixels.
    if (s < TinyBelow) {
        renderer(u":/mascot/mascot-16.svg"_s).render(&p, square);
        p.restore();
        return;
    }
    QSvgRenderer &svg = renderer(u":/mascot/mascot.svg"_s);
    drawPart(p, svg, u"headband"_s, square);
    drawPart(p, svg, u"face"_s, square);
    drawPart(p, svg, look.eyes == Look::Eyes::Closed ? u"eyes-closed"_s : u"eyes-open"_s, square);
    drawPart(p, svg, look.mouth == Look::Mouth::Grin ? u"cheeks-glowing"_s : u"cheeks"_s, square);
    QSizeF mouthScale(1, 1);
    if (look.mouth == Look::Mouth::Talking) {
        // The drawing's mouth is the widest; a quiet voice opens it less, more in height than width.
        const qreal open = std::clamp(look.mouthOpen, 0.0, 1.0);
        mouthScale = QSizeF((0.06 + 0.03 * open) / 0.09, (0.025 + 0.06 * open) / 0.085);
    }
    drawPart(p, svg, mouthId(look.mouth), square, mouthScale);
    drawPart(p, svg, u"headset"_s, square);
    p.restore();
}

QIcon windowIcon()
{
    QIcon icon;
    QDirIterator pictures(u":/mascot/icon"_s, {u"*.png"_s}, QDir::Files);
    while (pictures.hasNext())
        icon.addFile(pictures.next());
    if (icon.isNull())
        qCWarning(lcMascot) << "the window icon's pictures are missing";
    return icon;
}

} // namespace mascot
