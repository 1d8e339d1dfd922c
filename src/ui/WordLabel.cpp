#include "WordLabel.h"

#include "BrushFace.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
// 72 points at the design's 96 dots per inch.
constexpr qreal WordPixels = 96;
}

WordLabel::WordLabel(QWidget *stage) : QLabel(stage)
{
    QFont kai;
    kai.setFamilies({u"LXGW WenKai"_s, u"AR PL UKai CN"_s});
    kai.setPixelSize(int(WordPixels));
    setFont(kai);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(red);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves over the word change no highlight.
    setAttribute(Qt::WA_NoMousePropagation);
}

void WordLabel::paintEvent(QPaintEvent *event)
{
    BrushFace &face = BrushFace::programFace();
    if (!face.isAvailable()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    face.draw(painter, rect(), text(), WordPixels, palette().color(QPalette::WindowText), font());
}
