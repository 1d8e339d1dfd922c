#include "Screens.h"

#include "Fonts.h"
#include "SvgDocument.h"

#include <QFile>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>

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

struct Command
{
    QString word;
    QString file;
    QSize size;   // of the highlight picture
};

const Command kAnimals{u"动物"_s, u"hl_dongwu.jpg"_s, {132, 61}};
const Command kPlants{u"植物"_s, u"hl_zhiwu.jpg"_s, {136, 61}};
const Command kObjects{u"人造物品"_s, u"hl_renzaowupin.jpg"_s, {240, 62}};
const Command kQuit{u"退出"_s, u"hl_tuichu.jpg"_s, {98, 54}};
const Command kHelp{u"帮助"_s, u"hl_bangzhu.jpg"_s, {101, 56}};
const Command kBack{u"返回"_s, u"hl_fanhui.gif"_s, {99, 50}};

// Words of a family share one letter size, whatever their highlight sizes.
const QList<const Command *> kFamilies[] = {{&kAnimals, &kPlants, &kObjects}, {&kQuit, &kHelp, &kBack}};

struct Button
{
    const Command *command;
    QPoint at;   // where the highlight picture is placed
    QRect rect() const { return {at, command->size}; }
};
// Buttons on one board share a plaque.
using Board = QList<Button>;

struct Banner
{
    QString file;
    QString text;   // lines separated by '\n'
    QRect rect;
};

struct Heading
{
    QString text;
    qreal px;
    QPointF baseline;   // where the line starts
};

struct Paragraph
{
    QString lead;   // a short heading run in, in warm yellow
    QString body;
    bool signature = false;
};

// The studio's line in the lower left corner of every screen, with the mascot as its logo.
const QRect kCredit(5, 695, 335, 60);

// ---- the screens: the drawing each stands on, and its words ----------------------------

const struct
{
    QString file = u"form1_background.jpg"_s;
    QString drawing = u"screens/menu.svg"_s;
    QList<Board> boards{{{&kAnimals, {248, 306}}},
                        {{&kPlants, {430, 304}}},
                        {{&kObjects, {611, 298}}},
                        {{&kHelp, {40, 530}}, {&kQuit, {40, 600}}}};
    QString title = u"米拉多卡"_s;
    QRectF titleBox{200, 90, 610, 145};   // the name is centred in it
    qreal titlePx = 150;
    QString slogan = u"声控幼儿看图识字软件"_s;
    QRectF sloganBox{590, 15, 425, 35};   // right-aligned, as large as fits
} kMenu;

struct SceneScreen
{
    QString file;
    QString drawing;
    QList<QStringList> words;   // the vocabulary, row by row
    Board buttons;
};

const SceneScreen kScenes[] = {
    {u"form2_background.jpg"_s,
     u"screens/animals.svg"_s,
     {{u"老虎"_s, u"狮子"_s, u"豹子"_s, u"黑熊"_s},
      {u"长颈鹿"_s, u"蜗牛"_s, u"猴子"_s, u"老鹰"_s},
      {u"海龟"_s, u"鸭子"_s, u"骆驼"_s, u"熊猫"_s},
      {u"松鼠"_s, u"猫头鹰"_s, u"斑马"_s, u"鲸鱼"_s},
      {u"鹦鹉"_s, u"梅花鹿"_s, u"海豚"_s, u"蜜蜂"_s},
      {u"蝴蝶"_s, u"鸵鸟"_s, u"鲨鱼"_s, u"蚂蚁"_s, u"企鹅"_s}},
     {{&kBack, {624, 592}}, {&kQuit, {736, 590}}, {&kHelp, {852, 590}}}},
    {u"form3_background.jpg"_s,
     u"screens/plants.svg"_s,
     {{u"葡萄"_s, u"小麦"_s, u"玉米"_s, u"稻谷"_s},
      {u"西红柿"_s, u"玫瑰"_s, u"南瓜"_s, u"苹果"_s},
      {u"葫芦"_s, u"西瓜"_s, u"辣椒"_s, u"香蕉"_s},
      {u"樱桃"_s, u"菊花"_s, u"花生"_s, u"黄瓜"_s},
      {u"蘑菇"_s, u"荷花"_s, u"草莓"_s, u"白菜"_s}},
     {{&kBack, {616, 592}}, {&kQuit, {736, 586}}, {&kHelp, {856, 584}}}},
    {u"form4_background.jpg"_s,
     u"screens/objects.svg"_s,
     {{u"轮船"_s, u"坦克"_s, u"直升飞机"_s},
      {u"小汽车"_s, u"小木船"_s, u"石拱桥"_s},
      {u"长城"_s, u"战斗机"_s, u"摩托车"_s},
      {u"手枪"_s, u"窗户"_s, u"木门"_s, u"蜡烛"_s},
      {u"肉包子"_s, u"风车"_s, u"航空母舰"_s},
      {u"火箭"_s, u"雨伞"_s, u"照相机"_s, u"热气球"_s}},
     {{&kBack, {616, 592}}, {&kQuit, {736, 585}}, {&kHelp, {856, 584}}}},
};

const struct
{
    QString file = u"help_background.jpg"_s;
    QString drawing = u"screens/help.svg"_s;
    Board buttons{{&kBack, {615, 592}}, {&kQuit, {735, 584}}};
    Heading heading{u"米拉多卡学习乐园"_s, 36, {35, 130}};
    Heading subheading{u"更多好玩的学习软件"_s, 29, {37, 174}};
    // The titles of the other programs, each a button picture of its own.
    QList<Banner> titles{
        {u"help_title1.gif"_s, u"数字宝宝学数数"_s, {23, 243, 194, 41}},
        {u"help_title2.gif"_s, u"颜色宝宝认颜色"_s, {23, 290, 228, 40}},
        {u"help_title3.gif"_s, u"拼音宝宝学拼音字母表"_s, {23, 336, 346, 44}},
        {u"help_title4.gif"_s, u"古诗宝宝"_s, {23, 380, 156, 43}},
        {u"help_title5.gif"_s, u"英语宝宝学单词"_s, {23, 424, 273, 42}},
        {u"help_title6.gif"_s, u"语音识别 sherpa-onnx"_s, {23, 472, 262, 47}},
    };
    Banner invitation{u"help_invite.gif"_s, u"欢迎访问米拉多卡网站\n免费下载全部学习软件"_s, {16, 560, 314, 93}};
    QRectF panel{392, 28, 598, 500};   // the glass panel the text stands on, centred in it
    QList<Paragraph> text{
        {u"怎么玩　"_s,
         u"孩子对着麦克风说出一个词，比如“老虎”或“小汽车”，屏幕上就会出现这个词和九张图片。"
         u"看图、说话、认字，在游戏里轻轻松松学会新词语。每个画面上写着的词，就是孩子可以说的词。"_s},
        {u"安装　"_s,
         u"米拉多卡可以在 Debian 12 和类似的 Linux 桌面上运行。在程序文件夹里执行一条命令 ./run.sh，"
         u"就会装好所需的一切并启动游戏。语音识别全部在电脑本机完成，不需要联网：它使用 sherpa\u2011onnx "
         u"关键词识别和一个小巧的普通话模型，模型放在程序旁边的 models/kws\u2011zh 文件夹里。"
         u"如果缺少这个文件夹，游戏会给出提示，照样可以用鼠标玩。"_s},
        {u"第一次使用前　"_s,
         u"请先插好麦克风，在桌面的声音设置（例如 pavucontrol）里把它选为输入设备，再调好输入音量，"
         u"让平常说话的声音明显高过环境噪声。说话时离麦克风近一些，吐字清楚。"
         u"附带的 recognize 工具可以用一段录音来测试识别效果。"_s},
        {QString(), u"米拉多卡开发组 · 2026\nhttps://miraduoka.github.io/"_s, true},
    };
} kHelpPage;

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

class Artist
{
public:
    Artist(const Fonts &fonts, const QString &artDir)
        : m_fonts(fonts)
        , m_artDir(artDir)
    {
    }

    QList<Picture> all()
    {
        QList<Picture> out;
        out.append({kMenu.file, draw(mainMenu())});
        for (const auto &family : kFamilies) {
            for (const Command *c : family)
                out.append({c->file, draw(highlight(*c))});
        }
        for (const SceneScreen &scene : kScenes)
            out.append({scene.file, draw(sceneBackground(scene))});
        out.append({kHelpPage.file, draw(helpBackground())});
        for (const Banner &b : kHelpPage.titles)
            out.append({b.file, draw(banner(b))});
        out.append({kHelpPage.invitation.file, draw(banner(kHelpPage.invitation))});
        return m_error.isEmpty() ? out : QList<Picture>();
    }

    QString error() const { return m_error; }

private:
    QImage draw(const SvgDocument &doc)
    {
        QString why;
        const QImage image = doc.render(&why);
        if (image.isNull() && m_error.isEmpty())
            m_error = u"a picture did not render: "_s + why;
        return image;
    }

    // A drawing of data/art set into area.
    void addDrawing(SvgDocument &doc, const QString &file, const QRectF &area, const QString &prefix,
                    const Shadow &shadow = {})
    {
        QFile in(m_artDir + u'/' + file);
        const QString element = in.open(QIODevice::ReadOnly) ? SvgDocument::placed(in.readAll(), area, prefix)
                                                              : QString();
        if (element.isEmpty() && m_error.isEmpty())
            m_error = u"missing or broken drawing "_s + in.fileName();
        doc.addElement(element, shadow);
    }

    // ---- command words -----------------------------------------------------------------

    qreal commandPx(const Command &command) const
    {
        // Room around the letters for the outline and the shadow of the red word.
        const QSizeF pad(20, 16);
        for (const auto &family : kFamilies) {
            if (!family.contains(&command))
                continue;
            qreal px = 1000;
            for (const Command *c : family)
                px = std::min(px, fitPx(m_fonts.brush, c->word, QSizeF(c->size) - pad, 60, 0.04));
            return px;
        }
        return 40;
    }

    QPainterPath commandPath(const Command &command, const QRect &rect) const
    {
        return centredOn(m_fonts.brush.path(command.word, commandPx(command), 0.04), QRectF(rect).center());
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

    SvgDocument highlight(const Command &command) const
    {
        SvgDocument doc(command.size);
        const QRect area(QPoint(0, 0), command.size);
        doc.addElement(rect(area, 0, u"fill=\""_s + kGround.name() + u'"'));
        const QPainterPath word = commandPath(command, area);
        doc.addText(word, redLook(word, area, 3));
        return doc;
    }

    // A soft rounded plaque of the ground colour under a group of buttons or banners.
    static void addPlaque(SvgDocument &doc, const QList<QRect> &covered, int margin = 9)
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

    void addButtons(SvgDocument &doc, const QList<Board> &boards) const
    {
        for (const Board &board : boards) {
            QList<QRect> rects;
            for (const Button &b : board)
                rects.append(b.rect());
            addPlaque(doc, rects);
            for (const Button &b : board)
                doc.addText(commandPath(*b.command, b.rect()), whiteLook(b.rect()));
        }
    }

    // ---- shared scenery ----------------------------------------------------------------

    void addCredit(SvgDocument &doc)
    {
        const QRectF logo(kCredit.left() + 2, kCredit.top() + 6, 48, 48);
        QRadialGradient halo(logo.center(), logo.width() * 0.62);
        halo.setColorAt(0, QColor(255, 255, 245, 235));
        halo.setColorAt(0.8, QColor(255, 255, 235, 200));
        halo.setColorAt(1, QColor(255, 255, 235, 0));
        const QString circle = u"<circle cx=\""_s + SvgDocument::number(logo.center().x()) + u"\" cy=\""_s
            + SvgDocument::number(logo.center().y()) + u"\" r=\""_s + SvgDocument::number(logo.width() * 0.6)
            + u"\" fill=\""_s + doc.paint(QBrush(halo)) + u"\"/>"_s;
        QFile mascot(m_artDir + u"/mascot.svg"_s);
        const QString face = mascot.open(QIODevice::ReadOnly)
            ? SvgDocument::placed(mascot.readAll(), logo.adjusted(3, 3, -3, -3), u"logo"_s)
            : QString();
        if (face.isEmpty() && m_error.isEmpty())
            m_error = u"missing or broken drawing "_s + mascot.fileName();
        doc.addElement(circle + face, {QColor(20, 60, 10, 80), QPoint(1, 2), 3});
        const qreal x = logo.right() + 12;
        QPainterPath text = m_fonts.kaiBold.path(u"米拉多卡工作室 出品"_s, 20).translated(x, kCredit.top() + 27);
        text.addPath(m_fonts.kai.path(u"自由软件 · 欢迎分享"_s, 16).translated(x, kCredit.top() + 50));
        doc.addText(text, {.shadow = {QColor(16, 48, 8, 170), QPoint(1, 2), 2}});
    }

    QPainterPath vocabulary(const QList<QStringList> &rows) const
    {
        const qreal px = 40;
        const qreal left = 100;
        const qreal right = 640;
        const qreal spacing = rows.size() > 5 ? 68 : 78;
        const qreal firstBaseline = rows.size() > 5 ? 212 : 220;
        QPainterPath all;
        all.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &row = rows[i];
            QList<QPainterPath> paths;
            qreal inkWidth = 0;
            for (const QString &w : row) {
                paths.append(m_fonts.brush.path(w, px, 0.04));
                inkWidth += paths.last().boundingRect().width();
            }
            const qreal gap = row.size() > 1 ? std::min(64.0, (right - left - inkWidth) / (row.size() - 1)) : 0;
            qreal x = left;
            const qreal baseline = firstBaseline + spacing * qreal(i);
            for (const QPainterPath &path : std::as_const(paths)) {
                const QRectF ink = path.boundingRect();
                all.addPath(path.translated(std::floor(x - ink.left()), baseline));
                x += ink.width() + gap;
            }
        }
        return all;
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
        SvgDocument doc(kStage);
        addDrawing(doc, kMenu.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);
        addButtons(doc, kMenu.boards);
        doc.addText(centredOn(bouncyTitle(kMenu.title, kMenu.titlePx), kMenu.titleBox.center()),
                    {.shadow = {QColor(16, 48, 8, 140), QPoint(4, 6), 6}, .halo = {QColor(30, 90, 10, 60), QPoint(0, 2), 14}});
        const QRectF box = kMenu.sloganBox;
        QPainterPath slogan = m_fonts.brush.path(kMenu.slogan, fitPx(m_fonts.brush, kMenu.slogan, box.size(), 34, 0.04), 0.04);
        slogan = inkAt(slogan, QPointF(box.right() - slogan.boundingRect().width(),
                                       box.center().y() - slogan.boundingRect().height() / 2));
        doc.addText(slogan, kVocabularyWord);
        addCredit(doc);
        return doc;
    }

    // ---- category scenes ---------------------------------------------------------------

    SvgDocument sceneBackground(const SceneScreen &scene)
    {
        SvgDocument doc(kStage);
        addDrawing(doc, scene.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);
        addButtons(doc, {scene.buttons});
        doc.addText(vocabulary(scene.words), kVocabularyWord);
        addCredit(doc);
        return doc;
    }

    // ---- help --------------------------------------------------------------------------

    struct BannerPaths
    {
        QPainterPath brush;   // red letters of the banner picture, in stage coordinates
        QPainterPath serif;   // white letters painted under it
    };

    // Lines sit left-aligned in the banner; the white line underneath takes the same ink box,
    // so the banner covers it exactly.
    BannerPaths bannerPaths(const Banner &b) const
    {
        const QStringList lines = b.text.split(u'\n');
        const QRectF inner = QRectF(b.rect).adjusted(7, 5, -9, -7);
        const qreal slot = inner.height() / lines.size();
        BannerPaths out;
        out.brush.setFillRule(Qt::WindingFill);
        out.serif.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRectF box(inner.left(), inner.top() + slot * qreal(i), inner.width(), slot);
            out.brush.addPath(bannerLine(m_fonts.brush, lines[i], box));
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

    SvgDocument banner(const Banner &b) const
    {
        SvgDocument doc(b.rect.size());
        const QRect area(QPoint(0, 0), b.rect.size());
        doc.addElement(rect(area, 0, u"fill=\""_s + kGround.name() + u'"'));
        const QPainterPath red = bannerPaths(b).brush.translated(-b.rect.topLeft());
        doc.addText(red, redLook(red, area, 2.5));
        return doc;
    }

    // The help text, laid out in the panel and turned into outlines: the lead of a paragraph
    // in warm yellow, the rest in white.
    void addHelpText(SvgDocument &doc, const QRectF &panel) const
    {
        const QFont font = m_fonts.bodyFont(18);
        const QFont leadFont = m_fonts.bodyFont(18, true);
        const qreal lineHeight = 28.5;
        const qreal paragraphGap = 9;
        const qreal width = panel.width() - 44;

        struct Laid
        {
            std::shared_ptr<QTextLayout> layout;
            qsizetype leadLength;
            qreal y;
        };
        QList<Laid> laid;
        qreal y = 0;
        for (const Paragraph &para : kHelpPage.text) {
            for (const QString &text : para.body.split(u'\n')) {
                auto layout = std::make_shared<QTextLayout>(para.lead + text, font);
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                option.setAlignment(para.signature ? Qt::AlignRight : Qt::AlignLeft);
                layout->setTextOption(option);
                if (!para.lead.isEmpty()) {
                    QTextCharFormat lead;
                    lead.setFont(leadFont);
                    layout->setFormats({{0, int(para.lead.size()), lead}});
                }
                layout->beginLayout();
                qreal ly = 0;
                for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                    line.setLineWidth(width);
                    line.setPosition(QPointF(0, ly));
                    ly += lineHeight;
                }
                layout->endLayout();
                laid.append({layout, para.lead.size(), y});
                y += ly;
            }
            y += paragraphGap;
        }
        const qreal height = y - paragraphGap;
        const QPointF topLeft(panel.left() + 22, panel.center().y() - height / 2);

        QPainterPath white, yellow;
        const auto outline = [&](QPainterPath &into, const QList<QGlyphRun> &runs, QPointF origin) {
            for (const QGlyphRun &run : runs) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size(); ++i)
                    into.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
            }
        };
        for (const Laid &l : std::as_const(laid)) {
            const QPointF origin = topLeft + QPointF(0, l.y);
            if (l.leadLength > 0)
                outline(yellow, l.layout->glyphRuns(0, int(l.leadLength)), origin);
            outline(white, l.layout->glyphRuns(int(l.leadLength), -1), origin);
        }
        QString element;
        for (const auto &[path, colour] : {std::pair{white, QColor(Qt::white)}, std::pair{yellow, QColor(0xff, 0xe8, 0x6a)}}) {
            if (!path.isEmpty())
                element += u"<path d=\""_s + SvgDocument::pathData(path) + u"\" fill=\""_s + colour.name() + u"\"/>"_s;
        }
        doc.addElement(element, {QColor(10, 40, 5, 170), QPoint(1, 2), 2});
    }

    SvgDocument helpBackground()
    {
        SvgDocument doc(kStage);
        addDrawing(doc, kHelpPage.drawing, QRectF(QPointF(0, 0), kStage), u"meadow"_s);

        // A darker glassy panel keeps the small text legible on the bright meadow.
        doc.addElement(rect(kHelpPage.panel, 22, u"fill=\"#1c5418\" fill-opacity=\""_s + SvgDocument::number(125 / 255.0)
                                                  + u"\" stroke=\"#ffffff\" stroke-opacity=\""_s
                                                  + SvgDocument::number(70 / 255.0) + u"\" stroke-width=\"1.5\""_s),
                       {QColor(10, 40, 5, 60), QPoint(2, 4), 6});
        addHelpText(doc, kHelpPage.panel);

        // Yellow on the pale top of the meadow needs a warm brown rim to read.
        QPainterPath headings;
        for (const Heading &h : {kHelpPage.heading, kHelpPage.subheading})
            headings.addPath(m_fonts.brush.path(h.text, h.px, 0.04).translated(h.baseline));
        doc.addText(headings, {verticalGradient(headings.boundingRect(), QColor(0xff, 0xf0, 0x6a), QColor(0xff, 0xbc, 0x1e)),
                               QColor(0x9a, 0x52, 0x10), 2.2, kWordShadow, {}});

        QList<QRect> titleRects;
        for (const Banner &b : kHelpPage.titles)
            titleRects.append(b.rect);
        addPlaque(doc, titleRects, 10);
        addPlaque(doc, {kHelpPage.invitation.rect}, 9);
        for (const Banner &b : kHelpPage.titles)
            doc.addText(bannerPaths(b).serif, whiteLook(b.rect));
        doc.addText(bannerPaths(kHelpPage.invitation).serif, whiteLook(kHelpPage.invitation.rect));

        addButtons(doc, {kHelpPage.buttons});
        addCredit(doc);
        return doc;
    }

    const Fonts &m_fonts;
    QString m_artDir;
    QString m_error;
};

} // namespace

QList<Picture> drawScreens(const Fonts &fonts, const QString &artDir, QString *error)
{
    Artist artist(fonts, artDir);
    const QList<Picture> pictures = artist.all();
    if (pictures.isEmpty())
        *error = artist.error();
    return pictures;
}
