// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screens.h"

#include "Designs.h"
#include "Fonts.h"
#include "SvgDocument.h"

#include <QFile>
#include <QHash>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QSize kStage(1024, 768);

// Every command word stands on this green. Highlights are opaque pictures of it, and the
// backgrounds put plaques of exactly this colour under the words, so that showing a highlight
// looks as if the white word simply turned red. One flat colour, kept exactly by the GIF palette.
const QColor kGround(112, 184, 72);

const Shadow kWordShadow{QColor(16, 48, 8, 150), QPoint(2, 3), 3};
const TextLook kWhiteWord{.shadow = kWordShadow};
// Words standing right on the bright meadow need a little more lift.
const TextLook kVocabularyWord{.shadow = kWordShadow, .halo = {QColor(20, 70, 10, 70), QPoint(0, 1), 7}};

// Highlight pictures closer than this to one another stand on one plaque.
constexpr int kPlaqueReach = 30;

// The studio's line in the lower left corner of every screen, beside the place where the
// game's listening sign rests.
const QRect kCredit(4, 662, 340, 100);

// The scenes' words: brush letters of one size, a little apart.
constexpr qreal kItemPx = 40;
constexpr qreal kItemTracking = 0.04;

// The menu's title: as large as this, or smaller when it would not fit its box.
constexpr qreal kTitlePx = 150;

// The help page: the heading and subheading stand above the link titles, the text on a glass
// panel on the right, which grows downwards when the text needs it, but not onto the buttons.
constexpr qreal kHeadingLeft = 35;
constexpr qreal kHeadingRight = 380;
const QList<std::pair<qreal, qreal>> kHeadingLines{{130, 36}, {174, 29}};   // baseline, largest px
const QRectF kPanel(392, 28, 598, 500);
constexpr qreal kPanelBottomMost = 540;
constexpr qreal kPanelPadding = 22;

// ---- layout helpers -------------------------------------------------------------------

// Moves path so that its ink box is centred on centre. The move is snapped to whole pixels:
// a word shared by several pictures then rasterises identically in all of them whenever
// their rectangles sit on whole pixels too.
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

QBrush verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return QBrush(g);
}

QString rect(const QRectF &r, qreal radius, const QString &paint)
{
    return u"<rect x=\""_s + SvgDocument::number(r.x()) + u"\" y=\""_s + SvgDocument::number(r.y())
        + u"\" width=\""_s + SvgDocument::number(r.width()) + u"\" height=\""_s + SvgDocument::number(r.height())
        + u"\" rx=\""_s + SvgDocument::number(radius) + u"\" "_s + paint + u"/>"_s;
}

// How far apart two rectangles are: the wider of the gaps between them across and down,
// 0 when they touch or overlap.
int gapBetween(const QRect &a, const QRect &b)
{
    const int across = std::max({0, a.left() - b.left() - b.width(), b.left() - a.left() - a.width()});
    const int down = std::max({0, a.top() - b.top() - b.height(), b.top() - a.top() - a.height()});
    return std::max(across, down);
}

// Pictures close together share one plaque: groups of indexes into pictures, each in the
// order of the pictures, the groups in the order of their first picture.
QList<QList<qsizetype>> plaqueGroups(const QList<CommandPicture> &pictures)
{
    QList<qsizetype> group(pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i)
        group[i] = i;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        for (qsizetype j = i + 1; j < pictures.size(); ++j) {
            if (gapBetween(pictures[i].rect, pictures[j].rect) >= kPlaqueReach || group[i] == group[j])
                continue;
            const qsizetype merged = group[j];
            for (qsizetype &g : group) {
                if (g == merged)
                    g = group[i];
            }
        }
    }
    QList<QList<qsizetype>> out;
    QList<qsizetype> leaders;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const qsizetype at = leaders.indexOf(group[i]);
        if (at < 0) {
            leaders.append(group[i]);
            out.append(QList<qsizetype>{i});
        } else {
            out[at].append(i);
        }
    }
    return out;
}

// A box as the design files write it: [left, top, width, height].
QString boxText(const QRectF &r)
{
    const auto n = [](qreal v) { return QString::number(std::round(v * 10) / 10); };
    return u"["_s + n(r.x()) + u", "_s + n(r.y()) + u", "_s + n(r.width()) + u", "_s + n(r.height()) + u"]"_s;
}

class Artist
{
public:
    Artist(const Fonts &fonts, const QString &artDir, const Designs &designs)
        : m_fonts(fonts)
        , m_artDir(artDir)
        , m_designs(designs)
    {
        findLetterSizes();
    }

    QList<Picture> all()
    {
        QList<Picture> out;
        const auto add = [&](const QString &file, const SvgDocument &doc) {
            out.append({file, draw(doc), doc.text().toUtf8()});
        };
        add(m_designs.menu.file, mainMenu());
        for (const CommandPicture &c : std::as_const(m_highlights))
            add(c.file, highlight(c));
        for (const ScreenArt &scene : m_designs.scenes)
            add(scene.file, sceneBackground(scene));
        add(m_designs.help.file, helpBackground());
        for (const CommandPicture &link : m_designs.help.links)
            add(link.file, banner(link));
        return m_error.isEmpty() ? out : QList<Picture>();
    }

    QString error() const { return m_error; }

private:
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
    }

    QImage draw(const SvgDocument &doc)
    {
        const Result<QImage> image = doc.render();
        if (!image) {
            fail(u"a picture did not render: "_s + image.problem());
            return QImage();
        }
        return *image;
    }

    // A drawing of data/art set into area.
    void addDrawing(SvgDocument &doc, const QString &file, const QRectF &area, const QString &prefix,
                    const Shadow &shadow = {})
    {
        QFile in(m_artDir + u'/' + file);
        const QString element = in.open(QIODevice::ReadOnly) ? SvgDocument::placed(in.readAll(), area, prefix)
                                                              : QString();
        if (element.isEmpty())
            fail(u"missing or broken drawing "_s + in.fileName());
        doc.addElement(element, shadow);
    }

    // ---- command words -----------------------------------------------------------------

    // Command words that stand side by side, in one row or on one plaque, share one letter
    // size, the largest at which each fits its highlight picture; a word keeps its size on
    // every screen, as its highlight is one picture for all of them.
    void findLetterSizes()
    {
        QHash<QString, QString> family;   // picture file -> a file of its family
        const auto familyOf = [&family](QString file) {
            while (family.value(file) != file)
                file = family.value(file);
            return file;
        };
        QList<const ScreenArt *> screens{&m_designs.menu, &m_designs.help};
        for (const ScreenArt &scene : m_designs.scenes)
            screens.append(&scene);
        for (const ScreenArt *screen : std::as_const(screens)) {
            for (const CommandPicture &c : screen->buttons) {
                const auto known = std::find_if(m_highlights.cbegin(), m_highlights.cend(),
                                                [&c](const CommandPicture &h) { return h.file == c.file; });
                if (known == m_highlights.cend()) {
                    m_highlights.append(c);
                    family.insert(c.file, c.file);
                } else if (known->word != c.word || known->rect.size() != c.rect.size()) {
                    fail(u"%1 shows \"%2\" at %3x%4 on one screen and \"%5\" at %6x%7 on another"_s.arg(c.file, known->word)
                             .arg(known->rect.width()).arg(known->rect.height()).arg(c.word)
                             .arg(c.rect.width()).arg(c.rect.height()));
                }
            }
            for (const CommandPicture &a : screen->buttons) {
                for (const CommandPicture &b : screen->buttons) {
                    const bool oneRow = a.rect.top() < b.rect.bottom() && b.rect.top() < a.rect.bottom();
                    if (oneRow || gapBetween(a.rect, b.rect) < kPlaqueReach)
                        family.insert(familyOf(b.file), familyOf(a.file));
                }
            }
        }
        // Room around the letters for the outline and the shadow of the red word.
        const QSizeF pad(20, 16);
        for (const CommandPicture &c : std::as_const(m_highlights)) {
            const qreal px = fitPx(m_fonts.brush, c.word, QSizeF(c.rect.size()) - pad, 60, 0.04);
            const QString f = familyOf(c.file);
            m_letterPx.insert(f, std::min(m_letterPx.value(f, px), px));
        }
        for (const CommandPicture &c : std::as_const(m_highlights))
            m_letterPx.insert(c.file, m_letterPx.value(familyOf(c.file)));
    }

    // The word of a command, centred in rect, where its highlight picture goes.
    QPainterPath commandPath(const CommandPicture &command, const QRect &rect) const
    {
        return centredOn(m_fonts.brush.path(command.word, m_letterPx.value(command.file), 0.04), QRectF(rect).center());
    }

    // The white word of a background, its shadow kept inside the picture that may replace it.
    static TextLook whiteLook(const QRect &picture)
    {
        TextLook look = kWhiteWord;
        look.shadowBounds = picture;
        return look;
    }

    static TextLook redLook(const QPainterPath &word, const QRect &picture, qreal outline)
    {
        const QRectF ink = word.boundingRect();
        return {verticalGradient(ink, QColor(0xf4, 0x4a, 0x3a), QColor(0xc8, 0x1a, 0x1e)), Qt::white, outline, kWordShadow, {},
                picture};
    }

    SvgDocument highlight(const CommandPicture &command) const
    {
        SvgDocument doc(command.rect.size());
        const QRect area(QPoint(0, 0), command.rect.size());
        doc.addElement(rect(area, 0, u"fill=\""_s + kGround.name() + u'"'));
        const QPainterPath word = commandPath(command, area);
        doc.addText(word, redLook(word, area, 3));
        return doc;
    }

    // A soft rounded plaque of the ground colour under a group of buttons or banners.
    static void addPlaque(SvgDocument &doc, const QList<QRect> &covered, int margin)
    {
        QRect area;
        for (const QRect &r : covered)
            area |= r;
        const QRectF plate = QRectF(area).adjusted(-margin, -margin, margin, margin);
        const qreal radius = std::min(plate.height() / 2, 26.0);
        // A thin light rim on the upper edge makes it read as a soft pad.
        QLinearGradient rim(plate.topLeft(), plate.bottomLeft());
        rim.setColorAt(0, QColor(255, 255, 230, 150));
        rim.setColorAt(0.5, QColor(255, 255, 230, 0));
        doc.addElement(rect(plate, radius, u"fill=\""_s + kGround.name() + u'"')
                           + rect(plate.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5,
                                  u"fill=\"none\" stroke=\""_s + doc.paint(QBrush(rim))
                                      + u"\" stroke-width=\"2\" stroke-linejoin=\"bevel\""_s),
                       {QColor(20, 60, 10, 70), QPoint(2, 4), 5});
        // Whatever the rim and the shadows did, the word grounds stay exact.
        QString grounds;
        for (const QRect &r : covered)
            grounds += rect(r, 0, u"fill=\""_s + kGround.name() + u'"');
        doc.addElement(grounds);
    }

    void addButtons(SvgDocument &doc, const QList<CommandPicture> &buttons) const
    {
        for (const QList<qsizetype> &group : plaqueGroups(buttons)) {
            QList<QRect> rects;
            for (const qsizetype i : group)
                rects.append(buttons[i].rect);
            addPlaque(doc, rects, 9);
            for (const qsizetype i : group)
                doc.addText(commandPath(buttons[i], buttons[i].rect), whiteLook(buttons[i].rect));
        }
    }

    // ---- shared scenery ----------------------------------------------------------------

    void addCredit(SvgDocument &doc)
    {
        // The mascot is not painted here: the game's listening sign rests in the corner,
        // and a second face would be left behind where the sign grows away from it.
        const qreal x = kCredit.left() + 100 + 20;
        QPainterPath text = m_fonts.kaiBold.path(u"米拉多卡工作室 出品"_s, 20).translated(x, kCredit.top() + 60);
        text.addPath(m_fonts.kai.path(u"自由软件 · 欢迎分享"_s, 16).translated(x, kCredit.top() + 83));
        doc.addText(text, {.shadow = {QColor(16, 48, 8, 170), QPoint(1, 2), 2}});
    }

    // ---- main menu ---------------------------------------------------------------------

    // The program's name with its letters gently tilted and bobbing, like toy blocks set up
    // by a child.
    QPainterPath bouncyTitle(const QString &name, qreal px) const
    {
        static const qreal tilt[] = {-5, 3, -3, 5};
        static const qreal bob[] = {4, -5, 5, -3};
        QPainterPath out;
        out.setFillRule(Qt::WindingFill);
        qreal x = 0;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const QPainterPath glyph = m_fonts.round.path(name.mid(i, 1), px);
            const QRectF ink = glyph.boundingRect();
            QTransform t;
            t.translate(x + ink.width() / 2, bob[i % 4] - ink.center().y());
            t.rotate(tilt[i % 4]);
            t.translate(-ink.center().x(), 0);
            out.addPath(t.map(glyph));
            x += ink.width() + px * 0.1;
        }
        return out;
    }

    SvgDocument mainMenu()
    {
        const ScreenArt &menu = m_designs.menu;
        SvgDocument doc(kStage);
        addDrawing(doc, menu.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);
        addButtons(doc, menu.buttons);

        const PaintedLine &title = m_designs.title;
        QPainterPath name = bouncyTitle(title.text, kTitlePx);
        const QSizeF ink = name.boundingRect().size();
        const qreal shrink = std::min({1.0, title.box.width() / ink.width(), title.box.height() / ink.height()});
        if (shrink < 1)
            name = bouncyTitle(title.text, kTitlePx * shrink);
        doc.addText(centredOn(name, title.box.center()),
                    {.shadow = {QColor(16, 48, 8, 140), QPoint(4, 6), 6}, .halo = {QColor(30, 90, 10, 60), QPoint(0, 2), 14}});

        // The slogan is right-aligned in its box, as large as fits.
        const QRectF box = m_designs.slogan.box;
        const QString &words = m_designs.slogan.text;
        QPainterPath slogan = m_fonts.brush.path(words, fitPx(m_fonts.brush, words, box.size(), 34, 0.04), 0.04);
        slogan = inkAt(slogan, QPointF(box.right() - slogan.boundingRect().width(),
                                       box.center().y() - slogan.boundingRect().height() / 2));
        doc.addText(slogan, kVocabularyWord);
        addCredit(doc);
        return doc;
    }

    // ---- category scenes ---------------------------------------------------------------

    // The scene's words, the ink of each word's letters starting in the first pixel row and
    // column of its area and ending in its last ones (the area is the ink box rounded out to
    // whole pixels). The game takes the areas as the words' click targets and paints the red
    // word over them, so a word whose ink misses its area's edges by more is a design fault.
    QPainterPath items(const ScreenArt &scene)
    {
        QPainterPath all;
        all.setFillRule(Qt::WindingFill);
        for (const PaintedItem &item : scene.items) {
            const QPainterPath word = m_fonts.brush.path(item.word, kItemPx, kItemTracking);
            const QRectF ink = word.boundingRect();
            const QPointF move(std::ceil(item.area.left() - ink.left()), std::ceil(item.area.top() - ink.top()));
            const QRectF placed = ink.translated(move);
            const QRectF area(item.area);
            if (std::abs(placed.right() - area.right()) > 1 || std::abs(placed.bottom() - area.bottom()) > 1)
                fail(u"%1: the letters of \"%2\" fill %3, not its area %4"_s.arg(scene.name, item.word, boxText(placed),
                                                                                   boxText(area)));
            all.addPath(word.translated(move));
        }
        return all;
    }

    SvgDocument sceneBackground(const ScreenArt &scene)
    {
        SvgDocument doc(kStage);
        addDrawing(doc, scene.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);
        addButtons(doc, scene.buttons);
        doc.addText(items(scene), kVocabularyWord);
        addCredit(doc);
        return doc;
    }

    // ---- help --------------------------------------------------------------------------

    struct BannerPaths
    {
        QPainterPath brush;   // red letters of the banner picture, in stage coordinates
        QPainterPath serif;   // white letters painted under it
    };

    // The brush face's Latin letters are a joined script that reads wrongly ("Tux" as "Tnx"):
    // words naming something in Latin letters take the round face.
    const Face &brushOrRound(const QString &text) const
    {
        const bool latin = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() && c.unicode() < 0x250; });
        return latin ? m_fonts.round : m_fonts.brush;
    }

    // Lines sit left-aligned in the banner; the white line underneath takes the same ink box,
    // so the banner covers it exactly.
    BannerPaths bannerPaths(const CommandPicture &b) const
    {
        const QStringList lines = b.word.split(u'\n');
        const QRectF inner = QRectF(b.rect).adjusted(7, 5, -9, -7);
        const qreal slot = inner.height() / lines.size();
        BannerPaths out;
        out.brush.setFillRule(Qt::WindingFill);
        out.serif.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRectF box(inner.left(), inner.top() + slot * qreal(i), inner.width(), slot);
            out.brush.addPath(bannerLine(brushOrRound(b.word), lines[i], box));
            out.serif.addPath(bannerLine(m_fonts.kaiBold, lines[i], box));
        }
        return out;
    }

    // All banner lines share one letter size, measured on a plain Chinese character so that
    // Latin descenders do not shrink a line; a line too long for its banner gets narrower
    // letters rather than smaller ones.
    static QPainterPath bannerLine(const Face &face, const QString &line, const QRectF &box)
    {
        const QRectF letter = face.path(u"宝"_s, 32).boundingRect();
        const qreal sy = std::min(box.height() - 3, 26.0) / letter.height();
        QPainterPath path = face.path(line, 32, 0.02);
        const qreal sx = std::min(sy, box.width() / path.boundingRect().width());
        path = QTransform::fromScale(sx, sy).map(path);
        return inkAt(path, {box.left(), box.center().y() - path.boundingRect().height() / 2});
    }

    SvgDocument banner(const CommandPicture &b) const
    {
        SvgDocument doc(b.rect.size());
        const QRect area(QPoint(0, 0), b.rect.size());
        doc.addElement(rect(area, 0, u"fill=\""_s + kGround.name() + u'"'));
        const QPainterPath red = bannerPaths(b).brush.translated(-b.rect.topLeft());
        doc.addText(red, redLook(red, area, 2.5));
        return doc;
    }

    struct HelpText
    {
        QPainterPath white;
        QPainterPath yellow;   // the paragraphs' leads
        qreal height = 0;
    };

    // A command with its options, a file path or a licence name is never split across lines.
    static QString keepCommandsWhole(QString text)
    {
        text.replace(u" -"_s, u"\u00a0-"_s);
        text.replace(u'-', u'\u2011');
        return text;
    }

    // The help text laid out in lines of width at letter size px and turned into outlines,
    // its first line's top at y = 0.
    HelpText layHelpText(qreal width, qreal px)
    {
        const qreal lineHeight = px * 1.58;
        const qreal paragraphGap = px / 2;

        // Glyph 0 is the empty box of a letter that no installed font has.
        bool unpainted = false;
        const auto outline = [&unpainted](QPainterPath &into, const QList<QGlyphRun> &runs, QPointF origin) {
            for (const QGlyphRun &run : runs) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size(); ++i) {
                    unpainted = unpainted || glyphs[i] == 0;
                    into.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
                }
            }
        };
        // The last line of a block keeps a few letters: one letter and a full stop alone on a
        // line look like a mistake. Letters a hair closer or wider apart, which no one sees,
        // move the line breaks until it does.
        const int shortestLastLine = 4;
        const qreal spacings[] = {100, 99, 101, 98, 102, 97, 103};
        HelpText out;
        qreal y = 0;
        for (const HelpParagraph &para : m_designs.paragraphs) {
            const QString lead = para.lead.isEmpty() ? QString() : para.lead + u"　"_s;
            for (const QString &text : para.body.split(u'\n')) {
                std::unique_ptr<QTextLayout> layout;
                int lines = 0;
                for (const qreal spacing : spacings) {
                    QFont font = m_fonts.bodyFont(px);
                    font.setLetterSpacing(QFont::PercentageSpacing, spacing);
                    layout = std::make_unique<QTextLayout>(lead + keepCommandsWhole(text), font);
                    QTextOption option;
                    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                    option.setAlignment(para.signature ? Qt::AlignRight : Qt::AlignLeft);
                    layout->setTextOption(option);
                    if (!lead.isEmpty()) {
                        QTextCharFormat format;
                        QFont leadFont = m_fonts.bodyFont(px, true);
                        leadFont.setLetterSpacing(QFont::PercentageSpacing, spacing);
                        format.setFont(leadFont);
                        layout->setFormats({{0, int(lead.size()), format}});
                    }
                    layout->beginLayout();
                    lines = 0;
                    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                        line.setLineWidth(width);
                        line.setPosition(QPointF(0, lineHeight * lines++));
                    }
                    layout->endLayout();
                    if (lines < 2 || layout->lineAt(lines - 1).textLength() >= shortestLastLine)
                        break;
                }
                const QPointF origin(0, y);
                if (!lead.isEmpty())
                    outline(out.yellow, layout->glyphRuns(0, int(lead.size())), origin);
                outline(out.white, layout->glyphRuns(int(lead.size()), -1), origin);
                if (unpainted)
                    fail(u"no font has some letters of the help text: "_s + text);
                y += lineHeight * lines;
            }
            y += paragraphGap;
        }
        out.height = y - paragraphGap;
        return out;
    }

    // The help text on its panel: the lead of a paragraph in warm yellow, the rest in white,
    // centred down the panel. A text too long for the panel grows it down, then takes
    // smaller letters.
    void addHelpText(SvgDocument &doc)
    {
        QRectF panel = kPanel;
        const qreal width = panel.width() - 2 * kPanelPadding;
        HelpText text;
        for (qreal px = 18; px >= 15.5; px -= 0.5) {
            text = layHelpText(width, px);
            if (panel.top() + text.height + 2 * kPanelPadding <= kPanelBottomMost)
                break;
        }
        panel.setHeight(std::max(panel.height(), text.height + 2 * kPanelPadding));
        if (panel.bottom() > kPanelBottomMost)
            fail(u"the help page's text is too long for its panel"_s);

        // A darker glassy panel keeps the small text legible on the bright meadow.
        doc.addElement(rect(panel, 22, u"fill=\"#1c5418\" fill-opacity=\""_s + SvgDocument::number(125 / 255.0)
                                           + u"\" stroke=\"#ffffff\" stroke-opacity=\""_s
                                           + SvgDocument::number(70 / 255.0) + u"\" stroke-width=\"1.5\""_s),
                       {QColor(10, 40, 5, 60), QPoint(2, 4), 6});
        const QPointF topLeft(panel.left() + kPanelPadding, panel.center().y() - text.height / 2);
        QString element;
        for (const auto &[path, colour] : {std::pair{text.white, QColor(Qt::white)}, std::pair{text.yellow, QColor(0xff, 0xe8, 0x6a)}}) {
            if (!path.isEmpty())
                element += u"<path d=\""_s + SvgDocument::pathData(path.translated(topLeft)) + u"\" fill=\""_s
                    + colour.name() + u"\"/>"_s;
        }
        doc.addElement(element, {QColor(10, 40, 5, 170), QPoint(1, 2), 2});
    }

    SvgDocument helpBackground()
    {
        const ScreenArt &help = m_designs.help;
        SvgDocument doc(kStage);
        addDrawing(doc, help.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);
        addHelpText(doc);

        // Yellow on the pale top of the meadow needs a warm brown rim to read.
        QPainterPath headings;
        for (qsizetype i = 0; i < kHeadingLines.size(); ++i) {
            const QString &text = i == 0 ? m_designs.heading : m_designs.subheading;
            const auto [baseline, largestPx] = kHeadingLines[i];
            const Face &face = brushOrRound(text);
            const qreal px = fitPx(face, text, {kHeadingRight - kHeadingLeft, 2 * largestPx}, largestPx, 0.04);
            const QPainterPath line = face.path(text, px, 0.04);
            headings.addPath(line.translated(std::round(kHeadingLeft - line.boundingRect().left()), baseline));
        }
        doc.addText(headings, {verticalGradient(headings.boundingRect(), QColor(0xff, 0xf0, 0x6a), QColor(0xff, 0xbc, 0x1e)),
                               QColor(0x9a, 0x52, 0x10), 2.2, kWordShadow, {}});

        for (const QList<qsizetype> &group : plaqueGroups(help.links)) {
            QList<QRect> rects;
            for (const qsizetype i : group)
                rects.append(help.links[i].rect);
            addPlaque(doc, rects, 10);
        }
        for (const CommandPicture &link : help.links)
            doc.addText(bannerPaths(link).serif, whiteLook(link.rect));

        addButtons(doc, help.buttons);
        addCredit(doc);
        return doc;
    }

    const Fonts &m_fonts;
    QString m_artDir;
    const Designs &m_designs;
    QList<CommandPicture> m_highlights;   // every highlight picture of a button, once
    QHash<QString, qreal> m_letterPx;     // by highlight picture
    QString m_error;
};

} // namespace

Result<QList<Picture>> drawScreens(const Fonts &fonts, const QString &artDir, const Designs &designs)
{
    Artist artist(fonts, artDir, designs);
    const QList<Picture> pictures = artist.all();
    if (pictures.isEmpty())
        return Result<QList<Picture>>::failure(artist.error());
    return pictures;
}
