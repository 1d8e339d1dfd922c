#include "Canvas.h"

#include "Fonts.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// One box pass over a line of premultiplied ARGB pixels (4 bytes each).
void boxLine(const uchar *in, uchar *out, int n, int r, bool extend)
{
    const int window = 2 * r + 1;
    for (int ch = 0; ch < 4; ++ch) {
        const auto at = [&](int i) -> int {
            if (i < 0 || i >= n) {
                if (!extend)
                    return 0;
                i = i < 0 ? 0 : n - 1;
            }
            return in[4 * i + ch];
        };
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += at(i);
        for (int i = 0; i < n; ++i) {
            out[4 * i + ch] = uchar((sum + window / 2) / window);
            sum += at(i + r + 1) - at(i - r);
        }
    }
}

void blurLine(std::vector<uchar> &a, std::vector<uchar> &b, int n, int r, bool extend)
{
    boxLine(a.data(), b.data(), n, r, extend);
    boxLine(b.data(), a.data(), n, r, extend);
    boxLine(a.data(), b.data(), n, r, extend);
    a.swap(b);
}

QRect inkBounds(const QImage &layer)
{
    int left = layer.width(), right = -1, top = layer.height(), bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(line[x])) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Outlines a glyph run like a sticker. The brush strokes inside a glyph
// overlap, so the merged outline is stroked rather than every stroke. Small
// counters are filled with the outline colour too: the outline would leave
// only a stray dot of ground in their middle.
void drawOutline(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width)
{
    const QPainterPath merged = path.simplified();
    p.setPen(QPen(colour, 2 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(merged);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPolygonF &poly : merged.toSubpathPolygons()) {
        qreal twiceArea = 0;
        qreal perimeter = 0;
        QPointF centroid;
        for (qsizetype i = 0; i + 1 < poly.size(); ++i) {
            twiceArea += poly[i].x() * poly[i + 1].y() - poly[i + 1].x() * poly[i].y();
            perimeter += std::hypot(poly[i + 1].x() - poly[i].x(), poly[i + 1].y() - poly[i].y());
            centroid += poly[i];
        }
        if (poly.size() < 3 || perimeter <= 0)
            continue;
        centroid /= qreal(poly.size() - 1);
        const qreal thickness = std::abs(twiceArea) / perimeter;
        if (thickness < 2.5 * width && !path.contains(centroid))
            p.drawPolygon(poly);
    }
}

// Scales a premultiplied layer down to nothing at the edges of bounds
// (and outside it), over a few pixels, smoothly.
void fadeTowardsEdges(QImage &layer, const QRect &bounds)
{
    const qreal feather = 7;
    for (int y = 0; y < layer.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const qreal dy = std::min(y - bounds.top(), bounds.bottom() - y) + 0.5;
        for (int x = 0; x < layer.width(); ++x) {
            const qreal dx = std::min(x - bounds.left(), bounds.right() - x) + 0.5;
            const qreal t = std::clamp(std::min(dx, dy) / feather, 0.0, 1.0);
            if (t >= 1)
                continue;
            const qreal k = t * t * (3 - 2 * t);
            const QRgb c = line[x];
            line[x] = qRgba(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k), int(qAlpha(c) * k));
        }
    }
}

} // namespace

QImage newLayer(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void blurImage(QImage &image, int radius, bool extendEdges)
{
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<uchar> a(size_t(std::max(w, h)) * 4), b(a.size());
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        std::copy(line, line + 4 * w, a.begin());
        blurLine(a, b, w, radius, extendEdges);
        std::copy(a.begin(), a.begin() + 4 * w, line);
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            std::copy_n(image.constScanLine(y) + 4 * x, 4, a.begin() + 4 * y);
        blurLine(a, b, h, radius, extendEdges);
        for (int y = 0; y < h; ++y)
            std::copy_n(a.begin() + 4 * y, 4, image.scanLine(y) + 4 * x);
    }
}

void paintLayer(QImage &target, const std::function<void(QPainter &)> &draw, const LayerStyle &style)
{
    QImage layer = newLayer(target.size());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(p);
    }
    QRect area = inkBounds(layer);
    if (area.isEmpty())
        return;
    if (style.blur > 0) {
        const int m = 3 * style.blur;
        area = area.adjusted(-m, -m, m, m).intersected(layer.rect());
    }
    QImage element = layer.copy(area);
    blurImage(element, style.blur);

    QPainter out(&target);
    out.setOpacity(style.opacity);
    for (const Shadow &shadow : {style.halo, style.shadow}) {
        if (shadow.colour.alpha() == 0)
            continue;
        const int m = 3 * shadow.blur + 1;
        QImage shade = newLayer(element.size() + QSize(2 * m, 2 * m));
        {
            QPainter p(&shade);
            p.drawImage(m, m, element);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(shade.rect(), shadow.colour);
        }
        blurImage(shade, shadow.blur);
        const QPoint at = area.topLeft() - QPoint(m, m) + shadow.offset;
        if (!style.shadowBounds.isNull())
            fadeTowardsEdges(shade, style.shadowBounds.translated(-at));
        out.drawImage(at, shade);
    }
    out.drawImage(area.topLeft(), element);
}

void paintText(QImage &target, const QPainterPath &path, const TextLook &look)
{
    paintLayer(
        target,
        [&](QPainter &p) {
            if (look.outlineWidth > 0)
                drawOutline(p, path, look.outline, look.outlineWidth);
            // A hairline of the fill colour closes the slits where the brush
            // strokes of a glyph only just touch; under an outline they would
            // show as light dots.
            p.setPen(QPen(look.fill, 0.9));
            p.setBrush(look.fill);
            p.drawPath(path);
        },
        {.shadow = look.shadow, .halo = look.halo, .shadowBounds = look.shadowBounds});
}

QPainterPath centredOn(const QPainterPath &path, QPointF centre)
{
    const QPointF d = centre - path.boundingRect().center();
    return path.translated(std::floor(d.x() + 0.5), std::floor(d.y() + 0.5));
}

QPainterPath inkAt(const QPainterPath &path, QPointF topLeft)
{
    const QPointF d = topLeft - path.boundingRect().topLeft();
    return path.translated(std::floor(d.x() + 0.5), std::floor(d.y() + 0.5));
}

qreal fitPx(const Face &face, const QString &text, QSizeF box, qreal maxPx, qreal tracking)
{
    const qreal ref = 100;
    const QRectF ink = face.path(text, ref, tracking).boundingRect();
    qreal px = maxPx;
    if (ink.width() > 0)
        px = std::min(px, ref * box.width() / ink.width());
    if (ink.height() > 0)
        px = std::min(px, ref * box.height() / ink.height());
    return px;
}

QBrush verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return QBrush(g);
}

qreal uniform(QRandomGenerator &rng, qreal low, qreal high)
{
    return low + (high - low) * rng.generateDouble();
}
