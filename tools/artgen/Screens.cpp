#include "Screens.h"

#include "Canvas.h"
#include "Fonts.h"
#include "Icon.h"
#include "ui/Mascot.h"
#include "Nature.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QSize kStage(1024, 768);

// Every command word stands on this green. Highlights are opaque pictures of
// it, and the backgrounds put plaques of exactly this colour under the words,
// so that showing a highlight looks as if the white word simply turned red.
// The ground of the plaques and highlights: one flat colour, kept exactly by the GIF palette.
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

const Banner kHelpBanners[] = {
    {u"help_title1.gif"_s, u"数字宝宝学数数"_s, {23, 243, 194, 41}},
    {u"help_title2.gif"_s, u"颜色宝宝认颜色"_s, {23, 290, 228, 40}},
    {u"help_title3.gif"_s, u"拼音宝宝学拼音字母表"_s, {23, 336, 346, 44}},
    {u"help_title4.gif"_s, u"古诗宝宝"_s, {23, 380, 156, 43}},
    {u"help_title5.gif"_s, u"英语宝宝学单词"_s, {23, 424, 273, 42}},
    {u"help_title6.gif"_s, u"语音识别 sherpa-onnx"_s, {23, 472, 262, 47}},
};
const Banner kInvitation{u"help_invite.gif"_s, u"欢迎访问米拉多卡网站\n免费下载全部学习软件"_s, {16, 560, 314, 93}};

struct Scene
{
    QString file;
    QRect grid;   // where the nine item pictures go
    QList<QStringList> words;
    Board buttons;
    quint32 seed;
};

const Scene kScenes[] = {
    {u"form2_background.jpg"_s,
     {672, 160, 334, 361},
     {{u"老虎"_s, u"狮子"_s, u"豹子"_s, u"黑熊"_s},
      {u"长颈鹿"_s, u"蜗牛"_s, u"猴子"_s, u"老鹰"_s},
      {u"海龟"_s, u"鸭子"_s, u"骆驼"_s, u"熊猫"_s},
      {u"松鼠"_s, u"猫头鹰"_s, u"斑马"_s, u"鲸鱼"_s},
      {u"鹦鹉"_s, u"梅花鹿"_s, u"海豚"_s, u"蜜蜂"_s},
      {u"蝴蝶"_s, u"鸵鸟"_s, u"鲨鱼"_s, u"蚂蚁"_s, u"企鹅"_s}},
     {{&kBack, {624, 592}}, {&kQuit, {736, 590}}, {&kHelp, {852, 590}}},
     2002},
    {u"form3_background.jpg"_s,
     {672, 176, 334, 361},
     {{u"葡萄"_s, u"小麦"_s, u"玉米"_s, u"稻谷"_s},
      {u"西红柿"_s, u"玫瑰"_s, u"南瓜"_s, u"苹果"_s},
      {u"葫芦"_s, u"西瓜"_s, u"辣椒"_s, u"香蕉"_s},
      {u"樱桃"_s, u"菊花"_s, u"花生"_s, u"黄瓜"_s},
      {u"蘑菇"_s, u"荷花"_s, u"草莓"_s, u"白菜"_s}},
     {{&kBack, {616, 592}}, {&kQuit, {736, 586}}, {&kHelp, {856, 584}}},
     3003},
    {u"form4_background.jpg"_s,
     {664, 184, 334, 361},
     {{u"轮船"_s, u"坦克"_s, u"直升飞机"_s},
      {u"小汽车"_s, u"小木船"_s, u"石拱桥"_s},
      {u"长城"_s, u"战斗机"_s, u"摩托车"_s},
      {u"手枪"_s, u"窗户"_s, u"木门"_s, u"蜡烛"_s},
      {u"肉包子"_s, u"风车"_s, u"航空母舰"_s},
      {u"火箭"_s, u"雨伞"_s, u"照相机"_s, u"热气球"_s}},
     {{&kBack, {616, 592}}, {&kQuit, {736, 585}}, {&kHelp, {856, 584}}},
     4004},
};

struct Paragraph
{
    QString lead;   // a short heading run in, in warm yellow
    QString body;
    bool signature = false;
};

const Paragraph kHelpText[] = {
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

const QRect kCredit(5, 695, 335, 60);

class Artist
{
public:
    explicit Artist(const Fonts &fonts)
        : m_fonts(fonts)
    {
    }

    QList<Picture> all() const
    {
        QList<Picture> out;
        out.append({u"form1_background.jpg"_s, mainMenu()});
        for (const auto &family : kFamilies) {
            for (const Command *c : family)
                out.append({c->file, highlight(*c)});
        }
        for (const Scene &scene : kScenes)
            out.append({scene.file, sceneBackground(scene)});
        out.append({u"help_background.jpg"_s, helpBackground()});
        for (const Banner &b : kHelpBanners)
            out.append({b.file, banner(b)});
        out.append({kInvitation.file, banner(kInvitation)});
        return out;
    }

private:
    // ---- command words -------------------------------------------------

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

    QImage highlight(const Command &command) const
    {
        QImage image(command.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(kGround);
        const QPainterPath word = commandPath(command, image.rect());
        paintText(image, word, redLook(word, image.rect(), 3));
        return image;
    }

    // A soft rounded plaque of the ground colour under a group of buttons or banners.
    static void paintPlaque(QImage &image, const QList<QRect> &covered, int margin = 9)
    {
        QRect area;
        for (const QRect &r : covered)
            area |= r;
        const QRectF plate = QRectF(area).adjusted(-margin, -margin, margin, margin);
        const qreal radius = std::min(plate.height() / 2, 26.0);
        paintLayer(
            image,
            [&](QPainter &p) {
                p.setPen(Qt::NoPen);
                p.setBrush(kGround);
                p.drawRoundedRect(plate, radius, radius);
                // A thin light rim on the upper edge makes it read as a soft pad.
                QLinearGradient rim(plate.topLeft(), plate.bottomLeft());
                rim.setColorAt(0, QColor(255, 255, 230, 150));
                rim.setColorAt(0.5, QColor(255, 255, 230, 0));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QBrush(rim), 2));
                p.drawRoundedRect(plate.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
            },
            {.shadow = {QColor(20, 60, 10, 70), QPoint(2, 4), 5}});
        // Whatever the rim and the shadows did, the word grounds stay exact.
        QPainter p(&image);
        for (const QRect &r : covered)
            p.fillRect(r, kGround);
    }

    static void keepClear(Keepout &keep, const QList<Board> &boards)
    {
        for (const Board &board : boards) {
            for (const Button &b : board)
                keep.rects.append(QRectF(b.rect()).adjusted(-20, -20, 20, 20));
        }
    }

    void paintButtons(QImage &image, const QList<Board> &boards) const
    {
        for (const Board &board : boards) {
            QList<QRect> rects;
            for (const Button &b : board)
                rects.append(b.rect());
            paintPlaque(image, rects);
            for (const Button &b : board)
                paintText(image, commandPath(*b.command, b.rect()), whiteLook(b.rect()));
        }
    }

    // ---- shared scenery ------------------------------------------------

    void paintCredit(QImage &image) const
    {
        const QRectF logo(kCredit.left() + 2, kCredit.top() + 6, 48, 48);
        paintLayer(
            image,
            [&](QPainter &p) {
                QRadialGradient halo(logo.center(), logo.width() * 0.62);
                halo.setColorAt(0, QColor(255, 255, 245, 235));
                halo.setColorAt(0.8, QColor(255, 255, 235, 200));
                halo.setColorAt(1, QColor(255, 255, 235, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(halo);
                p.drawEllipse(logo.center(), logo.width() * 0.6, logo.width() * 0.6);
                mascot::drawHeadsetFace(p, logo.adjusted(3, 3, -3, -3));
            },
            {.shadow = {QColor(20, 60, 10, 80), QPoint(1, 2), 3}});
        const qreal x = logo.right() + 12;
        QPainterPath text = m_fonts.kaiBold.path(u"米拉多卡工作室 出品"_s, 20).translated(x, kCredit.top() + 27);
        text.addPath(m_fonts.kai.path(u"自由软件 · 欢迎分享"_s, 16).translated(x, kCredit.top() + 50));
        paintText(image, text, {.shadow = {QColor(16, 48, 8, 170), QPoint(1, 2), 2}});
    }

    static void paintDaisies(QImage &image, const QList<Daisy> &daisies)
    {
        for (const Daisy &d : daisies)
            paintDaisy(image, d);
    }

    // The grass and daisies in the lower right corner of the pages without the bee.
    static void paintCornerMeadow(QImage &image, quint32 seed)
    {
        paintGrassTuft(image, {968, 790}, 150, 6, seed);
        paintGrassTuft(image, {742, 790}, 95, 5, seed + 1);
        paintDaisies(image, {{{1002, 716}, 46, 10, 0.72, {1006, 800}, seed + 2},
                             {{908, 738}, 42, -6, 0.8, {904, 800}, seed + 3},
                             {{800, 752}, 32, 4, 0.78, {795, 800}, seed + 4},
                             {{700, 748}, 25, -8, 0.8, {700, 800}, seed + 5}});
    }

    // Meadow plus drifting seeds; keep lists everything the seeds must avoid.
    static QImage meadow(const Keepout &calm, const Keepout &keep, quint32 seed, int puffs)
    {
        QImage image = paintMeadow(kStage, seed, calm);
        paintSeedPuffs(image, puffs, seed + 1, keep);
        return image;
    }

    QPainterPath vocabulary(const QList<QStringList> &rows, Keepout &keep) const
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
                const QPainterPath placed = path.translated(std::floor(x - ink.left()), baseline);
                keep.rects.append(placed.boundingRect().adjusted(-14, -14, 14, 14));
                all.addPath(placed);
                x += ink.width() + gap;
            }
        }
        return all;
    }

    // ---- main menu -----------------------------------------------------

    // The program's name with its letters gently tilted and bobbing, like
    // toy blocks set up by a child.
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

    QImage mainMenu() const
    {
        const QList<Board> boards{{{&kAnimals, {248, 306}}},
                                  {{&kPlants, {430, 304}}},
                                  {{&kObjects, {611, 298}}},
                                  {{&kHelp, {40, 530}}, {&kQuit, {40, 600}}}};

        const QPainterPath title = centredOn(bouncyTitle(u"米拉多卡"_s, 150), QRectF(200, 90, 610, 145).center());

        const QString slogan = u"声控幼儿看图识字软件"_s;
        const QRectF sloganBox(590, 15, 425, 35);
        QPainterPath tagline = m_fonts.brush.path(slogan, fitPx(m_fonts.brush, slogan, sloganBox.size(), 34, 0.04), 0.04);
        tagline = inkAt(tagline, QPointF(sloganBox.right() - tagline.boundingRect().width(),
                                         sloganBox.center().y() - tagline.boundingRect().height() / 2));

        const Daisy bed{{842, 598}, 150, -5, 0.42, {800, 800}, 11};
        Keepout keep;
        keep.rects << title.boundingRect().adjusted(-20, -20, 20, 20) << tagline.boundingRect().adjusted(-15, -15, 15, 15)
                   << QRectF(kCredit).adjusted(-10, -10, 10, 10) << QRectF(640, 380, 384, 388) << QRectF(380, 440, 150, 330);
        keepClear(keep, boards);
        QImage image = meadow({}, keep, 1001, 30);

        paintGrassBlade(image, {{1000, 800}, {1045, 420}, {1030, 60}, {880, 120}, 46});
        paintDandelionClock(image, {452, 522}, 52, {470, 800}, 17);
        paintDaisies(image, {{{1000, 700}, 40, 12, 0.7, {1010, 800}, 2}, bed});
        paintSleepingBee(image, {846, 566}, 1.05, -6, m_fonts.round);
        paintGrassTuft(image, {660, 790}, 110, 5, 21);
        paintGrassTuft(image, {990, 790}, 120, 5, 22);
        paintDaisies(image, {{{958, 735}, 46, -8, 0.8, {950, 800}, 3},
                             {{700, 728}, 36, 6, 0.75, {690, 800}, 4},
                             {{610, 752}, 26, -4, 0.8, {600, 800}, 5}});

        paintButtons(image, boards);
        paintText(image, title,
                  {.shadow = {QColor(16, 48, 8, 140), QPoint(4, 6), 6}, .halo = {QColor(30, 90, 10, 60), QPoint(0, 2), 14}});
        paintText(image, tagline, kVocabularyWord);
        paintCredit(image);
        return image;
    }

    // ---- category scenes -----------------------------------------------

    QImage sceneBackground(const Scene &scene) const
    {
        Keepout calm;
        calm.rects << QRectF(scene.grid).adjusted(-16, -16, 16, 16);
        Keepout keep = calm;
        keep.rects << QRectF(0, 0, 1024, 166) << QRectF(kCredit).adjusted(-10, -10, 10, 10)
                   << QRectF(560, 560, 464, 208);
        const QPainterPath words = vocabulary(scene.words, keep);
        keepClear(keep, {scene.buttons});

        QImage image = meadow(calm, keep, scene.seed, 22);
        paintGrassBlade(image, {{975, 800}, {1034, 560}, {1022, 330}, {1016, 176}, 40});
        paintCornerMeadow(image, scene.seed + 2);
        paintButtons(image, {scene.buttons});
        paintText(image, words, kVocabularyWord);
        paintCredit(image);
        return image;
    }

    // ---- help ----------------------------------------------------------

    struct BannerPaths
    {
        QPainterPath brush;   // red letters of the banner picture, in stage coordinates
        QPainterPath serif;   // white letters painted under it
    };

    // Lines sit left-aligned in the banner; the white line underneath takes
    // the same ink box, so the banner covers it exactly.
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

    // All banner lines share one letter size, measured on a plain Chinese
    // character so that Latin descenders do not shrink a line; a line too
    // long for its banner gets narrower letters rather than smaller ones.
    static QPainterPath bannerLine(const Face &face, const QString &line, const QRectF &box)
    {
        const QRectF letter = face.path(u"宝"_s, 32).boundingRect();
        const qreal sy = std::min(box.height() - 3, 26.0) / letter.height();
        QPainterPath path = face.path(line, 32, 0.02);
        const qreal sx = std::min(sy, box.width() / path.boundingRect().width());
        path = QTransform::fromScale(sx, sy).map(path);
        return inkAt(path, {box.left(), box.center().y() - path.boundingRect().height() / 2});
    }

    QImage banner(const Banner &b) const
    {
        QImage image(b.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(kGround);
        const QPainterPath red = bannerPaths(b).brush.translated(-b.rect.topLeft());
        paintText(image, red, redLook(red, image.rect(), 2.5));
        return image;
    }

    void paintHelpText(QImage &image, const QRectF &panel) const
    {
        const QFont font = m_fonts.bodyFont(18);
        QFont leadFont = m_fonts.bodyFont(18, true);
        const qreal lineHeight = 28.5;
        const qreal paragraphGap = 9;
        const qreal width = panel.width() - 44;

        // Lay everything out first, then draw it in one go with a shadow.
        QList<std::shared_ptr<QTextLayout>> layouts;
        QList<QPointF> origins;
        qreal y = 0;
        for (const Paragraph &para : kHelpText) {
            for (const QString &text : para.body.split(u'\n')) {
                auto layout = std::make_shared<QTextLayout>(para.lead + text, font);
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                option.setAlignment(para.signature ? Qt::AlignRight : Qt::AlignLeft);
                layout->setTextOption(option);
                if (!para.lead.isEmpty()) {
                    QTextCharFormat lead;
                    lead.setFont(leadFont);
                    lead.setForeground(QColor(0xff, 0xe8, 0x6a));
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
                layouts.append(layout);
                origins.append(QPointF(0, y));
                y += ly;
            }
            y += paragraphGap;
        }
        const qreal height = y - paragraphGap;
        const QPointF topLeft(panel.left() + 22, panel.center().y() - height / 2);
        paintLayer(
            image,
            [&](QPainter &p) {
                p.setPen(Qt::white);
                for (qsizetype i = 0; i < layouts.size(); ++i)
                    layouts[i]->draw(&p, topLeft + origins[i]);
            },
            {.shadow = {QColor(10, 40, 5, 170), QPoint(1, 2), 2}});
    }

    QImage helpBackground() const
    {
        const QList<Board> boards{{{&kBack, {615, 592}}, {&kQuit, {735, 584}}}};
        const QRectF panel(392, 28, 598, 500);

        const QPainterPath heading1 = m_fonts.brush.path(u"米拉多卡学习乐园"_s, 36, 0.04).translated(35, 130);
        const QPainterPath heading2 = m_fonts.brush.path(u"更多好玩的学习软件"_s, 29, 0.04).translated(37, 174);

        Keepout keep;
        keep.rects << panel.adjusted(-14, -14, 14, 14) << heading1.boundingRect().adjusted(-14, -14, 14, 14)
                   << heading2.boundingRect().adjusted(-14, -14, 14, 14) << QRectF(0, 225, 400, 450)
                   << QRectF(kCredit).adjusted(-10, -10, 10, 10) << QRectF(560, 560, 464, 208);
        keepClear(keep, boards);
        QImage image = meadow({}, keep, 5005, 20);
        paintGrassBlade(image, {{985, 800}, {1045, 420}, {1032, 90}, {1006, 20}, 42});
        paintCornerMeadow(image, 52);

        // A darker glassy panel keeps the small text legible on the bright meadow.
        paintLayer(
            image,
            [&](QPainter &p) {
                p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
                p.setBrush(QColor(28, 84, 24, 125));
                p.drawRoundedRect(panel, 22, 22);
            },
            {.shadow = {QColor(10, 40, 5, 60), QPoint(2, 4), 6}});
        paintHelpText(image, panel);

        // Yellow on the pale top of the meadow needs a warm brown rim to read.
        const TextLook yellow{verticalGradient(heading1.boundingRect().united(heading2.boundingRect()),
                                               QColor(0xff, 0xf0, 0x6a), QColor(0xff, 0xbc, 0x1e)),
                              QColor(0x9a, 0x52, 0x10), 2.2, kWordShadow, {}};
        QPainterPath headings = heading1;
        headings.addPath(heading2);
        paintText(image, headings, yellow);

        QList<QRect> titleRects;
        for (const Banner &b : kHelpBanners)
            titleRects.append(b.rect);
        paintPlaque(image, titleRects, 10);
        paintPlaque(image, {kInvitation.rect}, 9);
        for (const Banner &b : kHelpBanners)
            paintText(image, bannerPaths(b).serif, whiteLook(b.rect));
        paintText(image, bannerPaths(kInvitation).serif, whiteLook(kInvitation.rect));

        paintButtons(image, boards);
        paintCredit(image);
        return image;
    }

    const Fonts &m_fonts;
};

} // namespace

QList<Picture> paintScreens(const Fonts &fonts)
{
    return Artist(fonts).all();
}
