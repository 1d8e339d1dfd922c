#include "Design.h"

using namespace Qt::StringLiterals;

namespace design {
namespace {

Control hidden(const QString &name, QRect rect)
{
    return {name, Kind::HiddenList, rect, false, QString()};
}
Control hotArea(const QString &name, QRect rect)
{
    return {name, Kind::Image, rect, true, QString()};
}
Control highlight(const QString &name, QRect rect, const QString &picture)
{
    return {name, Kind::Image, rect, false, picture};
}
Control listeningSign()
{
    return {u"ListeningSign"_s, Kind::ListeningSign, ListeningSignRect, true, QString()};
}

// Highlight pictures shared between screens.
const auto Exit = u"hl_tuichu.jpg"_s;
const auto Help = u"hl_bangzhu.jpg"_s;
const auto Return = u"hl_fanhui.gif"_s;

// Per-scene geometry; everything else of the three scenes is the same.
struct SceneGeometry
{
    QString title;
    QString background;
    QRect file1, list2, srEngines, picture1;
    QRect image1, image2, image3, image4, image5, image6, label1;
    int columnLeft[3];
    int rowTop[3];
    bool slotZeroOnTop;
};

Screen makeScene(const SceneGeometry &g)
{
    Screen s;
    s.title = g.title;
    s.stageName = u"Picture2"_s;
    s.background = g.background;
    s.controls = {
        hidden(u"File1"_s, g.file1),
        hidden(u"List2"_s, g.list2),
        hidden(u"SREngines"_s, g.srEngines),
        {u"Picture1"_s, Kind::PictureBox, g.picture1, false, QString()},
        highlight(u"Image1"_s, g.image1, Return),
        hotArea(u"Image2"_s, g.image2),
        highlight(u"Image3"_s, g.image3, Exit),
        hotArea(u"Image4"_s, g.image4),
        highlight(u"Image5"_s, g.image5, Help),
        hotArea(u"Image6"_s, g.image6),
    };
    for (int n = 0; n < 9; ++n) {
        const int i = g.slotZeroOnTop ? 8 - n : n;
        s.controls.append(hotArea(u"Image7(%1)"_s.arg(i),
                                  QRect(QPoint(g.columnLeft[i % 3], g.rowTop[i / 3]), SlotSize)));
    }
    s.controls.append({u"Label1"_s, Kind::Label, g.label1, true, QString()});
    s.controls.append(listeningSign());
    s.pairs = {{u"Image2"_s, u"Image1"_s, u"返回"_s}, {u"Image4"_s, u"Image3"_s, u"退出"_s},
               {u"Image6"_s, u"Image5"_s, u"帮助"_s}};
    return s;
}

} // namespace

const Screen &mainMenu()
{
    static const Screen s{
        u"Form1"_s,
        u"Picture2"_s,
        u"form1_background.jpg"_s,
        {
            hidden(u"File1"_s, {0, 168, 145, 66}),
            hidden(u"List2"_s, {0, 256, 145, 112}),
            hidden(u"SREngines"_s, {0, 376, 145, 20}),
            hotArea(u"Image11"_s, {48, 608, 89, 49}),
            hotArea(u"Image10"_s, {40, 527, 105, 49}),
            highlight(u"Image8"_s, {40, 530, 101, 56}, Help),
            highlight(u"Image7"_s, {40, 600, 98, 54}, Exit),
            hotArea(u"Image6"_s, {624, 304, 249, 65}),
            hotArea(u"Image5"_s, {432, 304, 129, 57}),
            hotArea(u"Image4"_s, {248, 304, 129, 73}),
            highlight(u"Image3"_s, {611, 298, 240, 62}, u"hl_renzaowupin.jpg"_s),
            highlight(u"Image2"_s, {430, 304, 136, 61}, u"hl_zhiwu.jpg"_s),
            highlight(u"Image1"_s, {248, 306, 132, 61}, u"hl_dongwu.jpg"_s),
            listeningSign(),
        },
        {
            {u"Image4"_s, u"Image1"_s, u"动物"_s},
            {u"Image5"_s, u"Image2"_s, u"植物"_s},
            {u"Image6"_s, u"Image3"_s, u"人造物品"_s},
            {u"Image10"_s, u"Image8"_s, u"帮助"_s},
            {u"Image11"_s, u"Image7"_s, u"退出"_s},
        },
    };
    return s;
}

const Screen &scene(int index)
{
    static const Screen scenes[3] = {
        makeScene({u"Form2"_s, u"form2_background.jpg"_s,
                   {40, 400, 145, 66}, {40, 248, 145, 112}, {40, 368, 145, 20}, {328, 344, 97, 73},
                   {624, 592, 99, 50}, {632, 592, 89, 49}, {736, 590, 98, 54}, {744, 592, 89, 49},
                   {852, 590, 101, 56}, {856, 592, 105, 49}, {144, 40, 729, 105},
                   {672, 784, 896}, {160, 280, 400}, false}),
        makeScene({u"Form3"_s, u"form3_background.jpg"_s,
                   {208, 632, 145, 66}, {408, 600, 145, 112}, {56, 656, 145, 20}, {40, 544, 97, 73},
                   {616, 592, 99, 50}, {624, 592, 89, 49}, {736, 586, 98, 54}, {744, 592, 89, 41},
                   {856, 584, 101, 56}, {864, 584, 97, 57}, {160, 32, 689, 105},
                   {672, 784, 896}, {176, 296, 416}, true}),
        makeScene({u"Form4"_s, u"form4_background.jpg"_s,
                   {256, 672, 145, 66}, {408, 584, 145, 112}, {88, 680, 145, 20}, {72, 568, 97, 73},
                   {616, 592, 99, 50}, {624, 592, 89, 49}, {736, 585, 98, 54}, {752, 592, 81, 41},
                   {856, 584, 101, 56}, {864, 592, 97, 41}, {216, 24, 641, 105},
                   {664, 776, 888}, {184, 304, 424}, true}),
    };
    return scenes[index];
}

const Screen &help()
{
    static const Screen s = [] {
        Screen h;
        h.title = u"Form4"_s;
        h.stageName = u"Picture1"_s;
        h.background = u"help_background.jpg"_s;
        h.oneHighlightAtATime = true;
        const QRect highlights[9] = {{23, 243, 194, 41}, {23, 290, 228, 40}, {23, 336, 346, 44},
                                     {23, 380, 156, 43}, {23, 424, 273, 42}, {23, 472, 262, 47},
                                     {16, 560, 314, 93}, {615, 592, 99, 50}, {735, 584, 98, 54}};
        const QString pictures[9] = {u"help_title1.gif"_s, u"help_title2.gif"_s, u"help_title3.gif"_s,
                                     u"help_title4.gif"_s, u"help_title5.gif"_s, u"help_title6.gif"_s,
                                     u"help_invite.gif"_s, Return, Exit};
        const QRect hotAreas[9] = {{23, 240, 201, 41}, {23, 288, 233, 41}, {23, 336, 353, 41},
                                   {23, 384, 161, 41}, {23, 424, 273, 41}, {23, 472, 265, 49},
                                   {23, 560, 305, 89}, {623, 584, 89, 57}, {743, 584, 97, 57}};
        // The words painted under the hot areas: six titles, the invitation, return, exit.
        const QString commands[9] = {u"数字宝宝学数数"_s, u"颜色宝宝认颜色"_s, u"拼音宝宝学拼音字母表"_s,
                                     u"古诗宝宝"_s, u"英语宝宝学单词"_s, u"语音识别 sherpa-onnx"_s,
                                     u"欢迎访问米拉多卡网站"_s, u"返回"_s, u"退出"_s};
        for (int k = 1; k <= 9; ++k)
            h.controls.append(highlight(u"Image%1"_s.arg(k), highlights[k - 1], pictures[k - 1]));
        for (int k = 1; k <= 9; ++k) {
            h.controls.append(hotArea(u"Image%1"_s.arg(10 + k), hotAreas[k - 1]));
            h.pairs.append({u"Image%1"_s.arg(10 + k), u"Image%1"_s.arg(k), commands[k - 1]});
        }
        return h;
    }();
    return s;
}

} // namespace design
