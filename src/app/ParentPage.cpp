// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParentPage.h"

#include "AppLog.h"
#include "core/VoiceOutput.h"
#include "scenes/Scenes.h"
#include "speech/SpeechService.h"
#include "speech/audio/Recorder.h"
#include "ui/BrushFace.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The game's look: the note's ink and its meadow green, in the friendly Kai face.
const QColor Ink(0x3a, 0x2a, 0x10);
// The same colours stand again as #3c7a2a, #d96c0b and the ink's #3a2a10 in the style sheets and
// HTML below. These constants reach just what WeekChart paints, so a change of colour has to be
// made in both places.
const QColor Leaf(0x3c, 0x7a, 0x2a);
const QColor Orange(0xd9, 0x6c, 0x0b);

// Sized in pixels rather than points, so that text keeps its proportion to the fixed rectangles of
// the page whatever the screen's dots per inch. The families are tried in order, and Qt falls back
// to another font when neither is installed.
QFont pageFont(int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({u"LXGW WenKai"_s, u"AR PL UKai CN"_s});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// refreshWords() makes the smaller word buttons by replacing exact pieces of this text:
// "border-radius: 14px", "border: 3px" and the opening of the first rule down to its text colour.
// Reworded here, even by a space, those replacements would find nothing and quietly do nothing.
QString buttonStyle()
{
    return u"QPushButton { background: #fffbe8; color: #3a2a10; border: 3px solid #3c7a2a; border-radius: 14px;"
           u" padding: 2px 10px; }"
           u"QPushButton:hover { background: #fff1b8; }"
           u"QPushButton:checked { background: #3c7a2a; color: #fffbe8; }"
           u"QPushButton:disabled { color: #b0a890; border-color: #b8c8a8; }"_s;
}

QPushButton *makeButton(const QString &text, const QString &name, int pixels, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(pageFont(pixels, true));
    b->setStyleSheet(buttonStyle());
    b->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so the button does not take the keys that
    // keyPressEvent() waits for.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A part that is absent from the design, or not a readable rectangle, gives an empty QRect: its
// widget then has no size, and the rest of the page is still built.
QRect partRect(const QJsonObject &parts, const QString &name)
{
    const Result<QRect> r = design::rectOf(parts.value(name));
    return r ? *r : QRect();
}

// A soft meadow behind the page, as the help page has: pale sky to grass, with the light of
// the morning in a corner.
QPixmap meadow()
{
    QPixmap pixmap(design::StageWidth, design::StageHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, design::StageHeight);
    ground.setColorAt(0, QColor(0xf1, 0xf9, 0xcf));
    ground.setColorAt(0.2, QColor(0xd7, 0xee, 0x9f));
    ground.setColorAt(0.48, QColor(0xa6, 0xd8, 0x6b));
    ground.setColorAt(0.76, QColor(0x7c, 0xc0, 0x4e));
    ground.setColorAt(1, QColor(0x57, 0x9f, 0x39));
    p.fillRect(pixmap.rect(), ground);
    // The light's centre lies above the top edge, so just its lower part shows. A gradient goes on
    // with its last colour beyond the radius; that stop is fully transparent, which leaves the far
    // grass as it was painted.
    QRadialGradient light(QPointF(164, -92), 820);
    light.setColorAt(0, QColor(255, 255, 236, 210));
    light.setColorAt(0.45, QColor(255, 255, 220, 80));
    light.setColorAt(1, QColor(255, 255, 220, 0));
    p.fillRect(pixmap.rect(), light);
    // A few blades of grass along the bottom.
    p.setPen(Qt::NoPen);
    // Place and height come from the index instead of a random number, so each drawing is the
    // same. Blade 1 stands at 17.3 + 5 = 22.3 and is 18 + 37 % 23 = 32 high; heights stay between
    // 18 and 40.
    for (int i = 0; i < 60; ++i) {
        const qreal x = i * 17.3 + (i % 3) * 5;
        const qreal h = 18 + (i * 37 % 23);
        QPainterPath blade;
        blade.moveTo(x - 4, design::StageHeight);
        // One curve goes up to the tip and the next comes down to the other foot, 9 pixels from
        // the first. The tip lies at x + 10 for odd blades and x + 3 for even ones, so that
        // neighbours lean differently.
        blade.quadTo(x + 2, design::StageHeight - h * 0.6, x + 6 + (i % 2 ? 4 : -3), design::StageHeight - h);
        blade.quadTo(x + 3, design::StageHeight - h * 0.5, x + 5, design::StageHeight);
        p.setBrush(QColor(0x4a, 0x8f, 0x30, 200));
        p.drawPath(blade);
    }
    return pixmap;
}

// The week as a bar a day, the last day (today) on the right.
class WeekChart : public QWidget
{
public:
    explicit WeekChart(QWidget *parent) : QWidget(parent) { setObjectName(u"WeekChart"_s); }
    void setWeek(const PracticeWeek &week)
    {
        m_week = week;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QList<int> &days = m_week.perDay;
        // Before the first setWeek() there may be no days at all. Leaving here protects both the
        // largest-value search, which needs an element to point at, and the seven indexed reads
        // below.
        if (days.size() != 7)
            return;
        // At least 1, so that a week without any practice does not divide by zero when the bars
        // are scaled.
        const int most = std::max(1, *std::max_element(days.begin(), days.end()));
        const qreal slot = qreal(width()) / 7;
        const qreal labelHeight = 44, countHeight = 22;
        // What is left for the tallest bar once its count above and the two label lines below have
        // their room. At the chart's fixed height of 178 that is 178 - 44 - 22 = 112 pixels.
        const qreal barSpace = height() - labelHeight - countHeight;
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        for (int i = 0; i < 7; ++i) {
            const QDate day = m_week.firstDay.addDays(i);
            // An empty day keeps a 3 pixel stub, and a day with any practice gets at least 6, so
            // the two can be told apart. With 112 pixels and a busiest day of 40, one word would
            // be 2.8 high and is raised to 6; ten words give 28.
            const qreal h = days[i] == 0 ? 3 : std::max(6.0, barSpace * days[i] / most);
            const QRectF bar(i * slot + slot * 0.2, countHeight + barSpace - h, slot * 0.6, h);
            const bool today = i == 6;
            p.setPen(Qt::NoPen);
            p.setBrush(today ? Orange : Leaf);
            p.drawRoundedRect(bar, 6, 6);
            p.setPen(Ink);
            p.setFont(pageFont(16, true));
            p.drawText(QRectF(i * slot, bar.top() - countHeight, slot, countHeight), Qt::AlignCenter,
                       days[i] ? QString::number(days[i]) : QString());
            p.setFont(pageFont(15, today));
            // QDate and QLocale both number the days from Monday as 1 to Sunday as 7, so the
            // number passes straight through.
            const QString weekday = today ? u"今天"_s : chinese.dayName(day.dayOfWeek(), QLocale::ShortFormat);
            p.drawText(QRectF(i * slot, height() - labelHeight, slot, labelHeight / 2), Qt::AlignCenter, weekday);
            p.setFont(pageFont(13));
            p.drawText(QRectF(i * slot, height() - labelHeight / 2, slot, labelHeight / 2), Qt::AlignCenter,
                       u"%1月%2日"_s.arg(day.month()).arg(day.day()));
        }
    }

private:
    PracticeWeek m_week;
};

// The parent may be null when a container adopts the label afterwards, as the scroll area of the
// notes does. Word wrap is on for all of them, so a long text grows downwards instead of widening
// the page.
QLabel *textLabel(QWidget *parent, int pixels, const QString &name = QString())
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(pageFont(pixels));
    l->setWordWrap(true);
    l->setStyleSheet(u"QLabel { color: #3a2a10; background: transparent; }"_s);
    return l;
}

// Used for paths, notes and words that go into rich text labels: a "<" or "&" in them is then
// shown as written and not taken for markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The main menu's design is the source of the names: the word that opens a scene there is its
// heading here. The menu is read on the first call and kept; a scene without an "open" command is
// headed by its own name.
QString ParentPage::sceneWord(const QString &sceneName)
{
    static const design::Screen menu = design::builtInScreen(u":/designs/MainMenu.json"_s);
    for (const design::Command &c : menu.commands) {
        if (c.action == u"open" && c.screen == sceneName)
            return c.word;
    }
    return sceneName;
}

// Builds the widgets and their connections; the contents are filled in by Form_Load(). The three
// parts have to exist before the notes and listening signals are connected and before showPart()
// runs, as both work on widgets made there.
ParentPage::ParentPage(const ScreenEnvironment &environment, Parts parts, QWidget *parent)
    : Screen(design::builtInScreen(u":/designs/ParentPage.json"_s), environment, parent), m_parts(std::move(parts))
{
    const QJsonObject layout = design().extra.value(u"parts").toObject();
    addImage(u"Meadow"_s, QRect(0, 0, design::StageWidth, design::StageHeight), meadow(), true);

    QLabel *heading = textLabel(stage(), 40, u"Heading"_s);
    heading->setFont(pageFont(40, true));
    heading->setText(u"家长页"_s);
    heading->setGeometry(partRect(layout, u"heading"_s));
    QLabel *howTo = textLabel(stage(), 17, u"HowTo"_s);
    howTo->setText(u"按住小笑脸两秒，或按 Ctrl+P，打开这一页；点“返回”或按 Esc 回到游戏。"_s);
    howTo->setGeometry(partRect(layout, u"howTo"_s));

    QPushButton *back = makeButton(u"返回"_s, u"Return"_s, 28, stage());
    back->setGeometry(partRect(layout, u"return"_s));
    connect(back, &QPushButton::clicked, this, &ParentPage::returnRequested);

    auto *pane = new QWidget(stage());
    pane->setObjectName(u"Pane"_s);
    pane->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name, so the border and background stay on the pane and do
    // not repeat on the widgets inside it.
    pane->setStyleSheet(u"#Pane { background: rgba(255, 251, 232, 238); border: 3px solid #3c7a2a; border-radius: 18px; }"_s);
    pane->setGeometry(partRect(layout, u"pane"_s));
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(18, 14, 18, 14);
    m_stack = new QStackedWidget(pane);
    paneLayout->addWidget(m_stack);
    // The order of these three, of the tab names and of the Part values must agree: showPart()
    // uses the same number as the stack's index and the tab's id.
    m_stack->addWidget(makeNotesPart());
    m_stack->addWidget(makeWeekPart());
    m_stack->addWidget(makeVoicesPart());

    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    QRect tab = partRect(layout, u"tabs"_s);
    const int gap = layout.value(u"tabGap").toInt(12);
    const QStringList tabNames{u"要家长看的提示"_s, u"这一周练了什么"_s, u"家人的声音"_s};
    const QStringList tabIds{u"Tab.notes"_s, u"Tab.week"_s, u"Tab.voices"_s};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = makeButton(tabNames[i], tabIds[i], 21, stage());
        b->setCheckable(true);
        // The design gives the first tab's rectangle and the others are moved right by a width and
        // a gap: a tab 200 wide with a gap of 12 puts them 0, 212 and 424 from the first.
        b->setGeometry(tab.translated(i * (tab.width() + gap), 0));
        m_tabs->addButton(b, i);
    }
    // idClicked comes from clicks and not from setChecked(), so showPart() can check the tab
    // itself without being called again.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { showPart(Part(id)); });

    m_countIn.setInterval(CountInBeatMs);
    // record() shows the first number and each beat shows the next. With three beats the status
    // reads 3, then 2, then 1, and the third tick stops the timer without a text; the recorder's
    // speakNow brings the one that follows.
    connect(&m_countIn, &QTimer::timeout, this, [this] {
        if (--m_beatsLeft > 0)
            setStatus(u"%1 …"_s.arg(m_beatsLeft));
        else
            m_countIn.stop();
    });
    // Both can change while the page is open: a recheck may settle a note, and a microphone may be
    // plugged in or taken away.
    connect(&environment.notes, &ParentNotes::changed, this, &ParentPage::refreshNotes);
    connect(&environment.speech, &speech::SpeechService::listeningChanged, this, &ParentPage::refreshNotes);
    showPart(Part::Notes);
}

// Defined here, where Recorder is a complete type, as the unique_ptr needs in order to delete it.
ParentPage::~ParentPage() = default;

void ParentPage::Form_Load()
{
    refreshNotes();
    refreshWeek();
    refreshWords();
    // The notes first when there is something to read, else the week.
    showPart(environment().notes.notes().isEmpty() ? Part::Week : Part::Notes);
}

// Ends what could outlast the page: a take under way, the count-in and a voice being played. The
// recorder is null until the first recording, and there may be no voice output.
void ParentPage::Form_Unload()
{
    if (m_recorder)
        m_recorder->cancel();
    m_countIn.stop();
    if (m_parts.voice)
        m_parts.voice->stopVoice();
}

// The one way to change parts, for the tabs and for the code alike, which keeps the checked tab
// and the shown part together. The week is read again each time it is shown, which also withdraws
// a half-asked question about clearing the record.
void ParentPage::showPart(Part part)
{
    m_stack->setCurrentIndex(int(part));
    if (QAbstractButton *b = m_tabs->button(int(part)))
        b->setChecked(true);
    if (part == Part::Week)
        refreshWeek();
}

ParentPage::Part ParentPage::part() const
{
    return Part(m_stack->currentIndex());
}

void ParentPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT returnRequested();
        return;
    }
    Screen::keyPressEvent(event);
}

// ---- the notes ----------------------------------------------------------------------------

QWidget *ParentPage::makeNotesPart()
{
    auto *part = new QWidget;
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(part);
    scroll->setFrameShape(QFrame::NoFrame);
    // The label takes the viewport's width, so its lines wrap there and the notes scroll up and
    // down rather than sideways.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    // Made without a parent: setWidget() below hands it to the scroll area, which owns it from
    // then on.
    m_notes = textLabel(nullptr, 19, u"NotesText"_s);
    m_notes->setTextFormat(Qt::RichText);
    m_notes->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(m_notes);
    layout->addWidget(scroll);
    return part;
}

void ParentPage::refreshNotes()
{
    const speech::SpeechService &speech = environment().speech;
    QString html = u"<h2 style='color:#3c7a2a'>游戏现在</h2><p>"_s;
    // When the game is not listening, the device's own note is preferred and the missing
    // microphone is named if there is none. The hint about playing by mouse follows either text.
    if (speech.isListening())
        html += u"游戏正在听：孩子对着麦克风说出屏幕上的词语就行。（这一页打开的时候，游戏不听口令。）"_s;
    else
        html += escaped((speech.deviceNote().isEmpty() ? u"游戏还听不到声音：没有找到麦克风。接上麦克风后游戏会自动开始听。"_s
                                                       : speech.deviceNote())
                        + u"在此之前，用鼠标点画面上的词也能玩。"_s);
    html += u"</p><h2 style='color:#3c7a2a'>请家长看一看</h2>"_s;
    const QStringList &notes = environment().notes.notes();
    if (notes.isEmpty()) {
        html += u"<p>没有要处理的问题。</p>"_s;
    } else {
        html += u"<ul>"_s;
        for (const QString &n : notes)
            html += u"<li style='margin-bottom:8px'>"_s + escaped(n) + u"</li>"_s;
        html += u"</ul>"_s;
    }
    m_notes->setText(html);
}

// Lets the rich text be read back as plain words, with the tags gone and the escaped characters
// restored.
QString ParentPage::notesText() const
{
    QTextDocument doc;
    doc.setHtml(m_notes->text());
    return doc.toPlainText();
}

// ---- the week -----------------------------------------------------------------------------

QWidget *ParentPage::makeWeekPart()
{
    auto *part = new QWidget;
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *chart = new WeekChart(part);
    chart->setFixedSize(430, 178);
    // Kept by its base type, since WeekChart is known in this source file alone. refreshWeek()
    // casts it back unchecked, so nothing but a WeekChart may be stored here.
    m_chart = chart;
    top->addWidget(chart);
    auto *side = new QVBoxLayout;
    m_weekSummary = textLabel(part, 16, u"WeekSummary"_s);
    m_weekSummary->setTextFormat(Qt::RichText);
    m_weekSummary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    side->addWidget(m_weekSummary, 1);
    m_clear = makeButton(u"清空练习记录"_s, u"Clear"_s, 17, part);
    m_clear->setFixedHeight(40);
    connect(m_clear, &QPushButton::clicked, this, &ParentPage::clearPractice);
    side->addWidget(m_clear, 0, Qt::AlignLeft);
    top->addLayout(side, 1);
    layout->addLayout(top);

    auto *scenesRow = new QHBoxLayout;
    scenesRow->setSpacing(14);
    // One label for each scene, in the order of scenes::all(); refreshWeek() pairs labels and
    // scenes by their position.
    for (const scenes::Scene &scene : scenes::all()) {
        QLabel *l = textLabel(part, 15, u"Week."_s + scene.design.name);
        l->setTextFormat(Qt::RichText);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_sceneWeeks << l;
        scenesRow->addWidget(l, 1);
    }
    layout->addLayout(scenesRow, 1);
    return part;
}

// Reads the record afresh and rebuilds the chart, the summary and the tables from it, so all three
// describe the same reading. The day is asked for each time, which moves the week on if the page
// is refreshed after midnight.
void ParentPage::refreshWeek()
{
    m_reading = PracticeLog(m_parts.practiceFile).read();
    m_week = PracticeWeek::of(m_reading.entries, QDate::currentDate());
    static_cast<WeekChart *>(m_chart)->setWeek(m_week);

    QStringList words;
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &row : scene.items)
            words << row.spoken;
    }
    // A word that stands on two scenes counts once in the totals, though it is listed under both.
    words.removeDuplicates();
    const qsizetype saidWords = std::count_if(words.cbegin(), words.cend(), [this](const QString &w) { return !m_week.neverSaid(w); });
    QString side = u"<b style='font-size:20px'>这七天：看了 %1 次词语</b><br>"_s.arg(m_week.total());
    side += u"%1 个词里，孩子已经说过 %2 个；还没说过的用<span style='color:#d96c0b'>橙色</span>标出。<br>"_s.arg(words.size()).arg(saidWords);
    if (!m_parts.practiceOn)
        side += u"<span style='color:#d96c0b'>设置里写着 practice=off：现在不记录。</span><br>"_s;
    if (!m_reading.problem.isEmpty())
        side += u"<span style='color:#d96c0b'>"_s + escaped(m_reading.problem) + u"</span><br>"_s;
    if (m_reading.onlyTheEnd)
        side += u"<span style='color:#d96c0b'>记录文件超过 10 MB，只读了最后的部分。</span><br>"_s;
    if (m_reading.unreadLines > 0)
        side += u"有 %1 行不是练习记录，没有算进去（文件里的它们不会被改动）。<br>"_s.arg(m_reading.unreadLines);
    side += u"<span style='font-size:14px'>记录在 %1，每行：时间、画面、词语、said（说的）或 clicked（点的），"
            u"可以用表格软件打开。记录只在这台电脑上，不会发到任何地方。</span>"_s
                .arg(escaped(QDir::toNativeSeparators(m_parts.practiceFile)));
    m_weekSummary->setText(side);

    for (int s = 0; s < scenes::all().size() && s < m_sceneWeeks.size(); ++s) {
        const scenes::Scene &scene = scenes::all()[s];
        QString html = u"<b style='font-size:19px; color:#3c7a2a'>%1</b><table cellspacing='0' cellpadding='1'>"_s.arg(
            escaped(sceneWord(scene.design.name)));
        const QList<scenes::ItemRow> &items = scene.items;
        // Rounded up, so that an odd word has a row. The words run down the left column and then
        // the right: nine words make five rows, with 0 to 4 on the left and 5 to 8 on the right,
        // and the last row's second cell would be number 9, which is skipped.
        const qsizetype rows = (items.size() + 1) / 2;
        for (qsizetype r = 0; r < rows; ++r) {
            html += u"<tr>"_s;
            for (qsizetype c = 0; c < 2; ++c) {
                const qsizetype i = c * rows + r;
                if (i >= items.size())
                    continue;
                const QString &word = items[i].spoken;
                const PracticeWeek::Counts n = m_week.counts(word);
                const QString colour = m_week.neverSaid(word) ? u"#d96c0b"_s : u"#3a2a10"_s;
                QStringList parts;
                if (n.said)
                    parts << u"说%1"_s.arg(n.said);
                if (n.clicked)
                    parts << u"点%1"_s.arg(n.clicked);
                const QString counts = parts.join(u' ');
                // The three values are put in by one arg() call, so a "%" followed by a digit
                // inside a word is not taken for the next place to fill.
                html += u"<td style='color:%1; padding-right:4px'>%2</td><td style='font-size:13px; padding-right:12px'>%3</td>"_s
                            .arg(colour, escaped(word), counts);
            }
            html += u"</tr>"_s;
        }
        html += u"</table>"_s;
        m_sceneWeeks[s]->setText(html);
    }
    // Added after the loop has written every table anew, so the legend does not pile up from one
    // refresh to the next. It needs at least one scene, as last() must not be called on an empty
    // list.
    m_sceneWeeks.last()->setText(m_sceneWeeks.last()->text()
                                 + u"<p style='font-size:13px; color:#d96c0b'>橙色的词：孩子还没有说过。</p>"_s);
    // Any refresh takes back the first click on the clear button, so the second click has to
    // follow without one in between.
    m_clearAsked = false;
    m_clear->setText(u"清空练习记录"_s);
}

QString ParentPage::weekText() const
{
    QString out;
    for (QLabel *l : QList<QLabel *>{m_weekSummary} + m_sceneWeeks) {
        QTextDocument doc;
        doc.setHtml(l->text());
        out += doc.toPlainText() + u'\n';
    }
    return out;
}

// The first click changes the button into a question, and the second empties the file.
void ParentPage::clearPractice()
{
    // Asked twice: a slip of the mouse loses nothing.
    if (!m_clearAsked) {
        m_clearAsked = true;
        m_clear->setText(u"真的清空吗？再点一次"_s);
        return;
    }
    const Result<> cleared = PracticeLog(m_parts.practiceFile).clear();
    if (!cleared)
        environment().notes.add(cleared.problem());
    // Runs after a failure too: the page then shows what the file still holds, and the button has
    // its first text again.
    refreshWeek();
}

// ---- the recordings -----------------------------------------------------------------------

QWidget *ParentPage::makeVoicesPart()
{
    auto *part = new QWidget;
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *intro = textLabel(part, 15);
    intro->setText(u"点一个词，再点“录音”：数完 3、2、1 就说这个词。游戏会剪掉前后的安静，调好音量，放给您听。"
                   u"绿色带“●”的词已经有家人的录音，孩子看到这个词的图片时就会听到。"_s);
    layout->addWidget(intro);

    m_wordButtons = new QButtonGroup(this);
    m_wordButtons->setExclusive(true);
    auto *groups = new QHBoxLayout;
    groups->setSpacing(12);
    for (const scenes::Scene &scene : scenes::all()) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        QLabel *title = textLabel(part, 19);
        title->setText(u"<b style='color:#3c7a2a'>%1</b>"_s.arg(escaped(sceneWord(scene.design.name))));
        box->addWidget(title);
        auto *grid = new QGridLayout;
        grid->setSpacing(4);
        for (int i = 0; i < scene.items.size(); ++i) {
            const QString word = scene.items[i].spoken;
            // A word of two scenes has one button, under the first of them, because m_wordButton
            // holds one button for a word.
            if (m_wordButton.contains(word))
                continue;
            QPushButton *b = makeButton(word, u"Word."_s + word, 15, part);
            b->setCheckable(true);
            b->setFixedHeight(30);

            m_wordButtons->addButton(b);
            m_wordButton.insert(word, b);
            connect(b, &QPushButton::clicked, this, [this, word] { pickWord(word); });
            // Three to a row: item 4 goes to row 1, column 1. The place follows the item's number,
            // so a word skipped above leaves its cell empty.
            grid->addWidget(b, i / 3, i % 3);
        }
        box->addLayout(grid);
        box->addStretch(1);
        groups->addLayout(box, 1);
    }
    layout->addLayout(groups, 1);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(10);
    m_bigWord = new QLabel(part);
    m_bigWord->setObjectName(u"PickedWord"_s);
    QFont brush;
    brush.setFamilies(brushface::families());
    brush.setPixelSize(46);
    m_bigWord->setFont(brush);
    m_bigWord->setStyleSheet(u"QLabel { color: #c8102e; background: transparent; }"_s);
    m_bigWord->setMinimumWidth(190);
    bar->addWidget(m_bigWord);
    m_record = makeButton(u"● 录音"_s, u"Record"_s, 20, part);
    m_play = makeButton(u"▶ 播放"_s, u"Play"_s, 20, part);
    m_delete = makeButton(u"删除"_s, u"Delete"_s, 20, part);
    m_keep = makeButton(u"保留"_s, u"Keep"_s, 20, part);
    m_again = makeButton(u"重录"_s, u"Again"_s, 20, part);
    for (QPushButton *b : {m_record, m_play, m_delete, m_keep, m_again}) {
        b->setFixedHeight(46);
        bar->addWidget(b);
    }
    connect(m_record, &QPushButton::clicked, this, &ParentPage::record);
    // Recording again is the same as recording: record() drops the take under review before it
    // starts.
    connect(m_again, &QPushButton::clicked, this, &ParentPage::record);
    connect(m_play, &QPushButton::clicked, this, &ParentPage::playExisting);
    connect(m_delete, &QPushButton::clicked, this, &ParentPage::deleteRecording);
    connect(m_keep, &QPushButton::clicked, this, &ParentPage::keep);
    layout->addLayout(bar);

    auto *statusRow = new QHBoxLayout;
    m_status = textLabel(part, 17, u"Status"_s);
    m_status->setMinimumHeight(48);
    statusRow->addWidget(m_status, 1);
    m_level = new QProgressBar(part);
    m_level->setObjectName(u"Level"_s);
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_level->setFixedSize(160, 16);
    m_level->setStyleSheet(u"QProgressBar { border: 2px solid #3c7a2a; border-radius: 8px; background: #fffbe8; }"
                           u"QProgressBar::chunk { background: #d96c0b; border-radius: 6px; }"_s);
    m_level->hide();
    statusRow->addWidget(m_level);
    layout->addLayout(statusRow);
    setStatus(u"先点上面的一个词。"_s);
    // Kept at the end, as it touches the word buttons, the five buttons of the bar and the level,
    // which all have to exist by now.
    refreshButtons();
    return part;
}

// An empty path means that the word has no recording; the callers decide by that alone.
QString ParentPage::recordingOf(const QString &word) const
{
    return speech::voice::find(m_parts.voicesFolder, word);
}

void ParentPage::refreshWords()
{
    for (auto it = m_wordButton.cbegin(); it != m_wordButton.cend(); ++it) {
        const bool has = !recordingOf(it.key()).isEmpty();
        // The mark is put on the button's text and not on the map's key, so the word that is
        // looked up, picked and saved stays without it.
        it.value()->setText(has ? it.key() + u" ●"_s : it.key());
        it.value()->setToolTip(has ? u"有家人的录音"_s : u"还没有录音"_s);
        // A word with the family's voice is green, as the page's own buttons are when on.
        QString style = buttonStyle().replace(u"border-radius: 14px"_s, u"border-radius: 9px"_s).replace(u"border: 3px"_s, u"border: 2px"_s);
        if (has)
            style.replace(u"QPushButton { background: #fffbe8; color: #3a2a10;"_s, u"QPushButton { background: #cfe8b0; color: #1f4d14;"_s);
        it.value()->setStyleSheet(style);
    }
}

// Works out the whole state of the bar from three things: whether a recording runs, whether a word
// is picked, and whether a take waits for an answer. Call it after changing any of them. While a
// take waits, the record button is off and keeping or repeating is offered in its place.
void ParentPage::refreshButtons()
{
    const bool busy = isRecording();
    const bool picked = !m_word.isEmpty();
    const bool has = picked && !recordingOf(m_word).isEmpty();
    const bool reviewing = !m_take.samples.isEmpty();
    m_record->setEnabled(picked && !busy && !reviewing);
    // Plays the waiting take or the saved recording; playExisting() chooses between them in the
    // same order.
    m_play->setEnabled(!busy && (reviewing || has));
    m_delete->setEnabled(!busy && !reviewing && has);
    m_keep->setVisible(reviewing);
    m_again->setVisible(reviewing);
    m_keep->setEnabled(reviewing && !busy);
    m_again->setEnabled(reviewing && !busy);
    m_wordButtons->setExclusive(true);
    for (QAbstractButton *b : m_wordButtons->buttons())
        b->setEnabled(!busy);
    m_level->setVisible(busy);
    m_record->setText(busy ? u"● 正在录音"_s : u"● 录音"_s);
}

void ParentPage::setStatus(const QString &text, bool trouble)
{
    m_status->setText(text);
    m_status->setStyleSheet(trouble ? u"QLabel { color: #b3261e; background: transparent; font-weight: bold; }"_s
                                    : u"QLabel { color: #3a2a10; background: transparent; }"_s);
}

QString ParentPage::status() const
{
    return m_status->text();
}

bool ParentPage::isRecording() const
{
    return m_recorder && m_recorder->isRecording();
}

// Ignored during a recording, so that a take cannot end up under another word. The word buttons do
// work while a take waits for an answer, and picking one discards that take.
void ParentPage::pickWord(const QString &word)
{
    if (isRecording())
        return;
    m_word = word;
    m_take = {};
    // For calls that do not come from a click on the button. A word without a button gives null
    // here, and the rest goes on.
    if (QPushButton *b = m_wordButton.value(word))
        b->setChecked(true);
    m_bigWord->setText(word);
    setStatus(recordingOf(word).isEmpty() ? u"“%1”还没有录音。点“录音”，数完 3、2、1 就说。"_s.arg(word)
                                          : u"“%1”已经有录音：可以播放、重新录或者删除。"_s.arg(word));
    refreshButtons();
}

void ParentPage::record()
{
    if (m_word.isEmpty() || isRecording())
        return;
    // Emptied before the recording begins, so that refreshButtons() does not find an old take to
    // review while a new one is being made. The voice is stopped next, to keep it out of the
    // microphone.
    m_take = {};
    if (m_parts.voice)
        m_parts.voice->stopVoice();
    // Calling an empty std::function throws, so without a microphone a null source is passed on
    // and the recorder has to deal with it.
    std::unique_ptr<speech::AudioSource> source = m_parts.microphone ? m_parts.microphone() : nullptr;
    m_recorder = std::make_unique<speech::Recorder>(std::move(source));
    // The signals are connected before start(), because it may fail at once and the reason would
    // otherwise reach nobody. They belong to this recorder: the next recording replaces it, and
    // its connections go with it.
    connect(m_recorder.get(), &speech::Recorder::speakNow, this, [this] {
        m_countIn.stop();
        setStatus(u"请说：“%1” —— 正在录音，游戏暂时不听口令。"_s.arg(m_word));
    });
    // A level of 0.25 puts the bar at 25; fractions are cut off.
    connect(m_recorder.get(), &speech::Recorder::level, this, [this](float level) { m_level->setValue(int(level * 100)); });
    connect(m_recorder.get(), &speech::Recorder::finished, this, &ParentPage::tookWord);
    connect(m_recorder.get(), &speech::Recorder::failed, this, [this](const QString &reason) {
        m_countIn.stop();
        setStatus(reason, true);
        refreshButtons();
    });
    m_beatsLeft = CountInBeats;
    setStatus(u"准备录音，游戏暂时不听口令。%1 …"_s.arg(m_beatsLeft));
    // The recorder is given the length of the whole count-in, the same beats and interval that the
    // timer counts, so the numbers run out about when it is time to speak.
    m_recorder->start(CountInBeats * CountInBeatMs);
    // The recorder may have failed at once (no microphone to open).
    if (m_recorder->isRecording())
        m_countIn.start();
    refreshButtons();
}

// Turns the finished recording into a take to review: it is prepared, kept in m_take and played
// back, and reaches the disk in keep(). The recorder must no longer report that it is recording
// when this runs, or refreshButtons() would leave the answers switched off.
void ParentPage::tookWord(const QList<float> &take)
{
    m_take = speech::voice::prepare(take);
    if (m_take.samples.isEmpty()) {
        setStatus(u"没有听到声音。请靠近麦克风，点“录音”再说一次。"_s, true);
        refreshButtons();
        return;
    }
    // In seconds with one decimal: 1240 ms is shown as 1.2.
    QString text = u"这样好吗？（%1 秒）点“保留”留下它，或者点“重录”。"_s.arg(m_take.durationMs() / 1000.0, 0, 'f', 1);
    if (!m_take.notes.isEmpty())
        text += u" "_s + m_take.notes.join(u"；"_s);
    setStatus(text);
    refreshButtons();
    if (m_parts.voice)
        m_parts.voice->playVoice(m_take.samples);
}

void ParentPage::keep()
{
    if (m_take.samples.isEmpty() || m_word.isEmpty())
        return;
    const Result<> saved = speech::voice::save(speech::voice::fileFor(m_parts.voicesFolder, m_word), m_take.samples);
    // The take is dropped whether or not it was saved, so the page leaves the review either way;
    // the outcome is still in the result above.
    m_take = {};
    if (saved) {
        setStatus(u"“%1”的录音留下了。孩子看到它的图片时会听到。"_s.arg(m_word));
    } else {
        setStatus(saved.problem(), true);
        // Noted as well as shown, because the status line is overwritten by the next thing the
        // parent does.
        environment().notes.add(saved.problem());
    }
    refreshWords();
    refreshButtons();
}

// A take under review comes before the saved recording, so that the parent hears what would be
// kept.
void ParentPage::playExisting()
{
    if (!m_parts.voice)
        return;
    if (!m_take.samples.isEmpty()) {
        m_parts.voice->playVoice(m_take.samples);
        return;
    }
    const QString path = recordingOf(m_word);
    if (path.isEmpty())
        return;
    const Result<speech::voice::Clip> clip = speech::voice::load(path);
    if (!clip) {
        setStatus(clip.problem(), true);
        return;
    }
    m_parts.voice->playVoice(clip->samples);
}

void ParentPage::deleteRecording()
{
    const QString path = recordingOf(m_word);
    if (path.isEmpty())
        return;
    if (QFile::remove(path))
        setStatus(u"“%1”的录音删掉了。"_s.arg(m_word));
    else
        setStatus(u"录音 %1 删不掉。"_s.arg(QDir::toNativeSeparators(path)), true);
    // Done after a failed removal too: the marks and buttons follow from looking for the recording
    // again, not from what was attempted.
    refreshWords();
    refreshButtons();
}
