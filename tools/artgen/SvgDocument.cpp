// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgDocument.h"

#include "SvgRender.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The shadows are made of three box passes of 2 * blur + 1 pixels. librsvg blurs a
// deviation of 2 or more the same way, with boxes of floor(deviation * 1.88 + 0.5) pixels.
QString deviation(int blur)
{
    const qreal d = blur == 1 ? std::sqrt(2.0) : (2 * blur + 1.2) / 1.88;
    return SvgDocument::number(d);
}

// kind is "stop" or "flood": <kind>-color and <kind>-opacity.
QString colourAttributes(const QString &kind, const QColor &colour)
{
    QString out = kind + u"-color=\""_s + colour.name(QColor::HexRgb) + u'"';
    if (colour.alpha() != 255)
        out += u' ' + kind + u"-opacity=\""_s + SvgDocument::number(colour.alphaF()) + u'"';
    return out;
}

// Small counters of an outlined glyph (the holes of 口 and the like), which the outline would
// leave as a stray dot of ground in their middle.
QPainterPath smallCounters(const QPainterPath &path, const QPainterPath &merged, qreal width)
{
    QPainterPath out;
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
            out.addPolygon(poly);
    }
    return out;
}

} // namespace

SvgDocument::SvgDocument(QSize size)
    : m_size(size)
{
}

QString SvgDocument::number(qreal value)
{
    QString s = QString::number(std::round(value * 1000) / 1000, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == u"-0" ? u"0"_s : s;
}

QString SvgDocument::pathData(const QPainterPath &path)
{
    QString d;
    QPointF start, last;
    const auto point = [](qreal x, qreal y) -> QString { return number(x) + u' ' + number(y); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0 && last == start)
                d += u'Z';
            d += u'M' + point(e.x, e.y);
            start = last = e;
        } else if (e.isLineTo()) {
            d += u'L' + point(e.x, e.y);
            last = e;
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
            d += u'C' + point(e.x, e.y);
            d += u' ' + point(c2.x, c2.y);
            d += u' ' + point(to.x, to.y);
            last = to;
            i += 2;
        }
    }
    if (path.elementCount() > 1 && last == start)
        d += u'Z';
    return d;
}

QString SvgDocument::define(const QString &kind, const QString &definition)
{
    auto it = m_defined.find(definition);
    if (it == m_defined.end()) {
        const QString id = u"art-"_s + kind + QString::number(m_defined.size() + 1);
        it = m_defined.insert(definition, id);
        QString text = definition;
        text.replace(u"id=\"@\""_s, u"id=\""_s + id + u'"');
        m_defs += u"    "_s + text + u'\n';
    }
    return it.value();
}

QString SvgDocument::paint(const QBrush &brush)
{
    const QGradient *g = brush.gradient();
    QString def;
    if (brush.style() == Qt::LinearGradientPattern) {
        const auto *linear = static_cast<const QLinearGradient *>(g);
        def = u"<linearGradient id=\"@\" gradientUnits=\"userSpaceOnUse\" x1=\""_s + number(linear->start().x())
            + u"\" y1=\""_s + number(linear->start().y()) + u"\" x2=\""_s + number(linear->finalStop().x())
            + u"\" y2=\""_s + number(linear->finalStop().y()) + u"\">"_s;
    } else if (brush.style() == Qt::RadialGradientPattern) {
        const auto *radial = static_cast<const QRadialGradient *>(g);
        def = u"<radialGradient id=\"@\" gradientUnits=\"userSpaceOnUse\" cx=\""_s + number(radial->center().x())
            + u"\" cy=\""_s + number(radial->center().y()) + u"\" r=\""_s + number(radial->radius()) + u"\">"_s;
    } else {
        return brush.color().name(QColor::HexRgb);
    }
    for (const QGradientStop &stop : g->stops())
        def += u"<stop offset=\""_s + number(stop.first) + u"\" "_s + colourAttributes(u"stop"_s, stop.second)
            + u"/>"_s;
    def += brush.style() == Qt::LinearGradientPattern ? u"</linearGradient>"_s : u"</radialGradient>"_s;
    return u"url(#"_s + define(u"paint"_s, def) + u')';
}

QString SvgDocument::shadowFilter(const Shadow &shadow, const Shadow &halo, bool withSource)
{
    QString def = u"<filter id=\"@\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\""_s
        + QString::number(m_size.width()) + u"\" height=\""_s + QString::number(m_size.height())
        + u"\" color-interpolation-filters=\"sRGB\">"_s;
    QString merge;
    for (const auto &[s, name] : {std::pair{halo, u"halo"_s}, std::pair{shadow, u"shadow"_s}}) {
        if (s.colour.alpha() == 0)
            continue;
        def += u"<feFlood "_s + colourAttributes(u"flood"_s, s.colour)
            + u"/><feComposite in2=\"SourceGraphic\" operator=\"in\"/>"_s;
        if (s.blur > 0)
            def += u"<feGaussianBlur stdDeviation=\""_s + deviation(s.blur) + u"\"/>"_s;
        def += u"<feOffset dx=\""_s + QString::number(s.offset.x()) + u"\" dy=\""_s + QString::number(s.offset.y())
            + u"\" result=\""_s + name + u"\"/>"_s;
        merge += u"<feMergeNode in=\""_s + name + u"\"/>"_s;
    }
    if (withSource)
        merge += u"<feMergeNode in=\"SourceGraphic\"/>"_s;
    def += u"<feMerge>"_s + merge + u"</feMerge></filter>"_s;
    return define(u"shadow"_s, def);
}

// Fades to nothing over the outer 7 pixels of bounds, smoothly, one direction per mask.
QString SvgDocument::fadeMask(const QRect &bounds)
{
    const qreal feather = 7;
    QString masks;
    QString id;
    for (const bool across : {true, false}) {
        const qreal length = across ? bounds.width() : bounds.height();
        QString def = u"<linearGradient id=\"@\" gradientUnits=\"userSpaceOnUse\" "_s;
        def += across ? u"x1=\""_s + number(bounds.left()) + u"\" y1=\"0\" x2=\""_s + number(bounds.left() + length)
                            + u"\" y2=\"0\">"_s
                      : u"x1=\"0\" y1=\""_s + number(bounds.top()) + u"\" x2=\"0\" y2=\""_s
                            + number(bounds.top() + length) + u"\">"_s;
        for (int k = 0; k <= 8; ++k) {
            const qreal t = k <= 4 ? k / 4.0 : (8 - k) / 4.0;
            const qreal at = k <= 4 ? feather * t / length : 1 - feather * t / length;
            def += u"<stop offset=\""_s + number(at) + u"\" stop-color=\"#ffffff\" stop-opacity=\""_s
                + number(t * t * (3 - 2 * t)) + u"\"/>"_s;
        }
        const QString ramp = define(u"paint"_s, def + u"</linearGradient>"_s);
        QString mask = u"<mask id=\"@\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\""_s
            + QString::number(m_size.width()) + u"\" height=\""_s + QString::number(m_size.height()) + u"\">"_s;
        if (!id.isEmpty())
            mask += u"<g mask=\"url(#"_s + id + u")\">"_s;
        mask += u"<rect width=\""_s + QString::number(m_size.width()) + u"\" height=\""_s
            + QString::number(m_size.height()) + u"\" fill=\"url(#"_s + ramp + u")\"/>"_s;
        if (!id.isEmpty())
            mask += u"</g>"_s;
        id = define(u"fade"_s, mask + u"</mask>"_s);
    }
    return id;
}

QString SvgDocument::placed(const QByteArray &svg, const QRectF &area, const QString &prefix)
{
    const QString text = QString::fromUtf8(svg);
    static const QRegularExpression root(uR"re(<svg\b[^>]*>)re"_s);
    static const QRegularExpression viewBox(uR"re(\bviewBox\s*=\s*"([^"]*)")re"_s);
    const QRegularExpressionMatch start = root.match(text);
    const qsizetype end = text.lastIndexOf(u"</svg>"_s);
    const QRegularExpressionMatch box = viewBox.match(start.captured());
    if (!start.hasMatch() || end < start.capturedEnd() || !box.hasMatch())
        return {};
    QString body = text.mid(start.capturedEnd(), end - start.capturedEnd());
    static const QRegularExpression ids(uR"re(\bid="([^"]+)")re"_s);
    static const QRegularExpression references(uR"re((url\(#|href="#))re"_s);
    body.replace(ids, u"id=\""_s + prefix + u"-\\1\""_s);
    body.replace(references, u"\\1"_s + prefix + u'-');
    return u"<svg x=\""_s + number(area.x()) + u"\" y=\""_s + number(area.y()) + u"\" width=\""_s
        + number(area.width()) + u"\" height=\""_s + number(area.height()) + u"\" viewBox=\""_s + box.captured(1)
        + u"\" preserveAspectRatio=\"none\">"_s + body + u"</svg>"_s;
}

void SvgDocument::addElement(const QString &element, const Shadow &shadow, const Shadow &halo)
{
    if (shadow.colour.alpha() == 0 && halo.colour.alpha() == 0)
        m_body += u"  <g>"_s + element + u"</g>\n"_s;
    else
        m_body += u"  <g filter=\"url(#"_s + shadowFilter(shadow, halo, true) + u")\">"_s + element + u"</g>\n"_s;
}

void SvgDocument::addText(const QPainterPath &path, const TextLook &look)
{
    QString word;
    if (look.outlineWidth > 0) {
        // The brush strokes inside a glyph overlap, so the merged outline is stroked rather
        // than every stroke.
        const QPainterPath merged = path.simplified();
        const QString outline = look.outline.name(QColor::HexRgb);
        word += u"<path d=\""_s + pathData(merged) + u"\" fill=\"none\" stroke=\""_s + outline
            + u"\" stroke-width=\""_s + number(2 * look.outlineWidth)
            + u"\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"_s;
        const QPainterPath counters = smallCounters(path, merged, look.outlineWidth);
        if (!counters.isEmpty())
            word += u"<path d=\""_s + pathData(counters) + u"\" fill=\""_s + outline + u"\"/>"_s;
    }
    // A hairline of the fill closes the slits where the brush strokes of a glyph only just
    // touch; under an outline they would show as light dots.
    const QString fill = paint(look.fill);
    word += u"<path d=\""_s + pathData(path) + u"\" fill=\""_s + fill + u"\" stroke=\""_s + fill
        + u"\" stroke-width=\"0.9\" stroke-linejoin=\"bevel\"/>"_s;

    const bool shadows = look.shadow.colour.alpha() > 0 || look.halo.colour.alpha() > 0;
    if (shadows && !look.shadowBounds.isNull()) {
        m_body += u"  <g mask=\"url(#"_s + fadeMask(look.shadowBounds) + u")\"><g filter=\"url(#"_s
            + shadowFilter(look.shadow, look.halo, false) + u")\">"_s + word + u"</g></g>\n"_s;
        m_body += u"  <g>"_s + word + u"</g>\n"_s;
        return;
    }
    addElement(word, look.shadow, look.halo);
}

QString SvgDocument::text() const
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "_s + QString::number(m_size.width()) + u' '
        + QString::number(m_size.height()) + u"\" width=\""_s + QString::number(m_size.width()) + u"\" height=\""_s
        + QString::number(m_size.height()) + u"\">\n  <defs>\n"_s + m_defs + u"  </defs>\n"_s + m_body
        + u"</svg>\n"_s;
}

Result<QImage> SvgDocument::render() const
{
    return renderSvg(text().toUtf8(), std::max(m_size.width(), m_size.height()));
}
