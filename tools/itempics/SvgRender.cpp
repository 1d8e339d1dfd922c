#include "SvgRender.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

struct Node
{
    QString tag; // empty for character data
    QString text;
    QList<std::pair<QString, QString>> attrs;
    QList<Node> children;

    QString attr(QStringView name) const
    {
        for (const auto &[key, value] : attrs)
            if (key == name)
                return value;
        return {};
    }
    void remove(QStringView name)
    {
        attrs.removeIf([name](const auto &a) { return a.first == name; });
    }
    void set(const QString &name, const QString &value)
    {
        remove(name);
        attrs.append({name, value});
    }
};

Node parse(const QByteArray &document)
{
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    QList<Node> stack(1);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node n;
            n.tag = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                n.attrs.append({a.qualifiedName().toString(), a.value().toString()});
            stack.append(n);
            break;
        }
        case QXmlStreamReader::EndElement: {
            Node n = stack.takeLast();
            stack.last().children.append(n);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) {
                Node t;
                t.text = reader.text().toString();
                stack.last().children.append(t);
            }
            break;
        default:
            break;
        }
    }
    return stack.first().children.value(0);
}

void write(QXmlStreamWriter &w, const Node &n)
{
    if (n.tag.isEmpty()) {
        w.writeCharacters(n.text);
        return;
    }
    w.writeStartElement(n.tag);
    for (const auto &[key, value] : n.attrs)
        w.writeAttribute(key, value);
    for (const Node &c : n.children)
        write(w, c);
    w.writeEndElement();
}

bool isDefinition(const QString &tag)
{
    return tag == u"defs" || tag == u"clipPath" || tag == u"mask" || tag == u"symbol"
        || tag == u"filter" || tag == u"linearGradient" || tag == u"radialGradient"
        || tag == u"pattern";
}

class Flattener
{
public:
    explicit Flattener(const Node &root)
    {
        index(root);
        m_body = resolve(root, 0);
        // Resolve <use> inside the definitions too, then keep only what Qt understands.
        for (auto it = m_ids.begin(); it != m_ids.end(); ++it) {
            const Node resolved = resolve(it.value(), 0);
            if (resolved.tag == u"linearGradient" || resolved.tag == u"radialGradient")
                m_gradients.append(resolved);
            else if (resolved.tag == u"clipPath")
                m_clips.insert(it.key(), resolved);
        }
        stripDefinitions(m_body);
        m_viewBox = root.attr(u"viewBox");
    }

    void render(QPainter &p, const QSize &size) { draw(p, size, {}, m_body); }

private:
    void index(const Node &n)
    {
        const QString id = n.attr(u"id");
        if (!id.isEmpty())
            m_ids.insert(id, n);
        for (const Node &c : n.children)
            index(c);
    }

    Node resolve(const Node &n, int depth) const
    {
        Node out = n;
        out.children.clear();
        for (const Node &c : n.children) {
            if (c.tag != u"use") {
                out.children.append(resolve(c, depth));
                continue;
            }
            QString ref = c.attr(u"xlink:href");
            if (ref.isEmpty())
                ref = c.attr(u"href");
            const auto target = m_ids.constFind(ref.mid(1));
            if (depth > 8 || target == m_ids.constEnd())
                continue;
            // A <use> becomes a group carrying its own paint, holding a copy of the target.
            Node g;
            g.tag = u"g"_s;
            g.attrs = c.attrs;
            for (const auto name : {u"xlink:href", u"href", u"x", u"y", u"width", u"height"})
                g.remove(name);
            const QString x = c.attr(u"x"), y = c.attr(u"y");
            if (!x.isEmpty() || !y.isEmpty()) {
                const QString shift = u"translate("_s + (x.isEmpty() ? u"0"_s : x) + u' '
                    + (y.isEmpty() ? u"0"_s : y) + u')';
                g.set(u"transform"_s, QString(c.attr(u"transform") + u' ' + shift).trimmed());
            }
            Node copy = resolve(target.value(), depth + 1);
            copy.remove(u"id");
            if (copy.tag == u"symbol")
                copy.tag = u"g"_s;
            g.children.append(copy);
            out.children.append(g);
        }
        return out;
    }

    static void stripDefinitions(Node &n)
    {
        n.children.removeIf([](const Node &c) { return isDefinition(c.tag); });
        for (Node &c : n.children)
            stripDefinitions(c);
    }

    static bool hasClip(const Node &n)
    {
        if (!n.attr(u"clip-path").isEmpty())
            return true;
        return std::any_of(n.children.cbegin(), n.children.cend(), hasClip);
    }

    QByteArray document(const QList<Node> &ancestors, const QList<Node> &content) const
    {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartElement(u"svg"_s);
        w.writeAttribute(u"xmlns"_s, u"http://www.w3.org/2000/svg"_s);
        w.writeAttribute(u"xmlns:xlink"_s, u"http://www.w3.org/1999/xlink"_s);
        w.writeAttribute(u"viewBox"_s, m_viewBox);
        w.writeStartElement(u"defs"_s);
        for (const Node &g : m_gradients)
            write(w, g);
        w.writeEndElement();
        for (const Node &a : ancestors) {
            w.writeStartElement(u"g"_s);
            for (const auto &[key, value] : a.attrs)
                w.writeAttribute(key, value);
        }
        for (const Node &c : content)
            write(w, c);
        for (qsizetype i = 0; i < ancestors.size(); ++i)
            w.writeEndElement();
        w.writeEndElement();
        return out;
    }

    void paint(QPainter &p, const QSize &size, const QList<Node> &ancestors,
               const QList<Node> &content) const
    {
        QSvgRenderer renderer(document(ancestors, content));
        renderer.render(&p, QRectF(QPointF(0, 0), size));
    }

    void draw(QPainter &p, const QSize &size, const QList<Node> &ancestors, const Node &n) const
    {
        if (!hasClip(n)) {
            if (n.tag == u"svg")
                paint(p, size, ancestors, n.children);
            else
                paint(p, size, ancestors, {n});
            return;
        }
        const QString clip = n.attr(u"clip-path");
        if (clip.isEmpty()) {
            // A group with clipped parts: draw its children one by one under its attributes.
            QList<Node> inner = ancestors;
            if (n.tag != u"svg") {
                Node g;
                g.attrs = n.attrs;
                g.remove(u"id");
                inner.append(g);
            }
            for (const Node &c : n.children)
                draw(p, size, inner, c);
            return;
        }
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            Node unclipped = n;
            unclipped.remove(u"clip-path");
            draw(lp, size, ancestors, unclipped);
        }
        const QString id = clip.section(u'#', 1).section(u')', 0, 0);
        const auto shape = m_clips.constFind(id);
        if (shape != m_clips.constEnd()) {
            // The clip shape lives in the clipped element's own coordinates.
            QList<Node> outer = ancestors;
            Node frame;
            const QString transform = n.attr(u"transform");
            if (!transform.isEmpty())
                frame.set(u"transform"_s, transform);
            frame.set(u"fill"_s, u"#000"_s);
            frame.set(u"stroke"_s, u"none"_s);
            outer.append(frame);
            QList<Node> parts = shape->children;
            for (Node &part : parts) {
                part.remove(u"fill");
                part.remove(u"stroke");
                const QString rule = part.attr(u"clip-rule");
                if (!rule.isEmpty())
                    part.set(u"fill-rule"_s, rule);
            }
            QImage mask(size, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                QPainter mp(&mask);
                mp.setRenderHint(QPainter::Antialiasing);
                paint(mp, size, outer, parts);
            }
            QPainter lp(&layer);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.drawImage(0, 0, mask);
        }
        p.drawImage(0, 0, layer);
    }

    QHash<QString, Node> m_ids;
    QHash<QString, Node> m_clips;
    QList<Node> m_gradients;
    Node m_body;
    QString m_viewBox;
};

} // namespace

QImage renderSvg(const QByteArray &document, int size)
{
    const Node root = parse(document);
    if (root.tag != u"svg")
        return {};
    const QList<QStringView> box = QStringView(root.attr(u"viewBox")).split(u' ', Qt::SkipEmptyParts);
    if (box.size() != 4)
        return {};
    const double w = box[2].toDouble(), h = box[3].toDouble();
    if (w <= 0 || h <= 0)
        return {};
    const double scale = size / std::max(w, h);
    QImage image(std::max(1, qRound(w * scale)), std::max(1, qRound(h * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Flattener(root).render(p, image.size());
    return image;
}
