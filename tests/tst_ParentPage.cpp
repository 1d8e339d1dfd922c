// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "app/ParentPage.h"
#include "core/VoiceOutput.h"
#include "scenes/SceneForm.h"
#include "speech/audio/Recorder.h"
#include "speech/audio/WavFileSource.h"
#include "support/FileKit.h"
#include "support/SpeechKit.h"
#include "ui/ListeningSign.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace speech;

namespace {

// The loudspeakers, as a list of what was played.
class RecordingVoice : public VoiceOutput
{
public:
    void playVoice(const QList<float> &samples) override { played << samples; }
    void stopVoice() override { ++stopped; }
    QList<QList<float>> played;
    int stopped = 0;
};

// A microphone plugged in that gives nothing.
class MuteSource : public AudioSource
{
public:
    void start() override {}
    void stop() override {}
};

} // namespace

// The parent's page: how it opens and closes, its notes, the week, and the recordings made on it.
class TestParentPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GameFixture> m_game;
    RecordingVoice m_voice;
    QTemporaryDir m_dir;
    QList<float> m_word;
    QString m_microphoneFile; // what the page's microphone hears; empty: a mute one

    ParentPage *page() { return m_game->get<ParentPage>(u"parent"_s); }
    QPushButton *button(const QString &name)
    {
        QPushButton *b = page() ? page()->stage()->findChild<QPushButton *>(name) : nullptr;
        [&] { QVERIFY2(b, qPrintable(name + u" is not on the page"_s)); }();
        return b;
    }
    void clickButton(const QString &name)
    {
        QPushButton *b = button(name);
        if (!b)
            return;
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name + u" cannot be clicked"_s));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The game as the child left it: on the animals scene, with the menu behind it.
    void onTheAnimals()
    {
        m_game->screens().show(u"Form1"_s);
        m_game->say(u"动物"_s);
        QCOMPARE(m_game->visible(), QStringList{u"Form2"_s});
    }
    void openWithCtrlP(const QString &from)
    {
        Screen *screen = m_game->get(from);
        QVERIFY(screen);
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QTest::keyClick(screen, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(page());
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        m_word = testkit::synthesize(u"lao3 hu3"_s);
        QVERIFY(!m_word.isEmpty());
    }
    void init()
    {
        m_game = std::make_unique<GameFixture>();
        m_voice = RecordingVoice();
        m_microphoneFile.clear();
        m_game->game->setVoiceOutput(&m_voice);
        m_game->game->setMicrophone([this]() -> std::unique_ptr<AudioSource> {
            if (m_microphoneFile.isEmpty())
                return std::make_unique<MuteSource>();
            // As a microphone gives it: the count-in hears the file's first seconds.
            auto source = std::make_unique<WavFileSource>(m_microphoneFile);
            source->setPaced(true);
            return source;
        });
    }
    void cleanup() { m_game.reset(); }

    void opensAndCloses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("held"); // the sign held, or Ctrl+P
        QTest::addColumn<bool>("escape"); // closed with Esc, or 返回
        QTest::newRow("the menu, Ctrl+P, 返回") << u"Form1"_s << false << false;
        QTest::newRow("the menu, the sign held, Esc") << u"Form1"_s << true << true;
        QTest::newRow("a scene, the sign held, 返回") << u"Form2"_s << true << false;
        QTest::newRow("a scene, Ctrl+P, Esc") << u"Form2"_s << false << true;
        QTest::newRow("the help page, Ctrl+P, 返回") << u"help"_s << false << false;
    }
    void opensAndCloses()
    {
        QFETCH(QString, from);
        QFETCH(bool, held);
        QFETCH(bool, escape);
        m_game->screens().show(u"Form1"_s);
        if (from == u"Form2")
            onTheAnimals();
        else if (from == u"help")
            m_game->say(u"帮助"_s);
        QCOMPARE(m_game->visible(), QStringList{from});
        if (held) {
            QPointer<ListeningSign> sign = m_game->get(from)->listeningSign();
            QVERIFY(sign);
            const QPoint face = sign->faceBox().center().toPoint();
            QTest::mousePress(sign, Qt::LeftButton, {}, face);
            QTest::qWait(ListeningSign::HoldMs - 300);
            QVERIFY(!page());
            QTRY_VERIFY_WITH_TIMEOUT(page(), 1000);
            // The screen under the finger has gone with its sign.
            GameFixture::flush();
            QVERIFY(!sign);
        } else {
            openWithCtrlP(from);
        }
        // The page alone: no screen behind it listens.
        QCOMPARE(m_game->screens().loaded(), QStringList{u"parent"_s});
        QCOMPARE(m_game->visible(), QStringList{u"parent"_s});
        // It tells both ways in.
        const QString howTo = page()->stage()->findChild<QLabel *>(u"HowTo"_s)->text();
        QVERIFY(howTo.contains(u"按住小笑脸两秒"_s) && howTo.contains(u"Ctrl+P"_s));
        if (escape)
            QTest::keyClick(page(), Qt::Key_Escape);
        else
            clickButton(u"Return"_s);
        GameFixture::flush();
        QCOMPARE(m_game->visible(), QStringList{from});
        QVERIFY(!page());
        // The menu listens behind the scene again, as before.
        QVERIFY(m_game->screens().isLoaded(u"Form1"_s));
        if (from == u"Form2") {
            m_game->say(u"老虎"_s);
            QCOMPARE(m_game->get<SceneForm>(u"Form2"_s)->Label1()->text(), u"老虎"_s);
        }
    }

    // On a touch screen the parent holds a finger on the face.
    void aFingerHeldOnTheSign()
    {
        m_game->screens().show(u"Form1"_s);
        Screen *menu = m_game->get(u"Form1"_s);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        ListeningSign *sign = menu->listeningSign();
        const QPoint face = menu->toWindow(QPointF(sign->mapTo(menu->stage(), sign->faceBox().center().toPoint())));
        static QPointingDevice *screen = QTest::createTouchDevice();
        QTest::touchEvent(menu->windowHandle(), screen).press(0, face);
        QTRY_VERIFY_WITH_TIMEOUT(page(), ListeningSign::HoldMs + 1000);
        QTest::touchEvent(page()->windowHandle(), screen).release(0, face);
        QCOMPARE(m_game->visible(), QStringList{u"parent"_s});
    }

    // A child's tap is not a hold: the note opens, the page does not.
    void aShortPressOpensTheNoteOnly()
    {
        m_game->screens().show(u"Form1"_s);
        ListeningSign *sign = m_game->get(u"Form1"_s)->listeningSign();
        const QPoint face = sign->faceBox().center().toPoint();
        QTest::mousePress(sign, Qt::LeftButton, {}, face);
        QTest::qWait(300);
        QTest::mouseRelease(sign, Qt::LeftButton, {}, face);
        QTest::qWait(ListeningSign::HoldMs);
        QVERIFY(sign->isNoteOpen());
        QVERIFY(!page());
        // The note tells the parent the way in.
        QVERIFY(sign->note().endsWith(u"按住小笑脸两秒，或按 Ctrl+P，打开家长页。"_s));
    }

    // What the parent says while the page is open (recording a word, or talking to the
    // child) is no command: no screen opens, no picture shows, no word is recorded.
    void noCommandsWhileOpen()
    {
        onTheAnimals();
        openWithCtrlP(u"Form2"_s);
        QSignalSpy heard(&m_game->game->speech(), &SpeechService::heard);
        for (const QString &word : {u"老虎"_s, u"返回"_s, u"植物"_s, u"退出"_s})
            m_game->say(word);
        QCOMPARE(heard.size(), 0);
        QCOMPARE(m_game->visible(), QStringList{u"parent"_s});
        QVERIFY(!QFileInfo::exists(m_game->game->practiceFile()));
    }

    void showsTheNotes()
    {
        m_game->game->notes().add(u"图片 999/1/5.gif 读不出来"_s);
        m_game->screens().show(u"Form1"_s);
        openWithCtrlP(u"Form1"_s);
        QCOMPARE(page()->part(), ParentPage::Part::Notes);
        QVERIFY(page()->notesText().contains(u"图片 999/1/5.gif 读不出来"_s));
        // One that comes while the page is open is shown too.
        m_game->game->notes().add(u"录音 老虎.wav 太大了"_s);
        QVERIFY(page()->notesText().contains(u"录音 老虎.wav 太大了"_s));
    }

    // The week on the page, from the lines the game wrote while the child played.
    void showsTheWeek()
    {
        onTheAnimals();
        m_game->say(u"老虎"_s);
        m_game->say(u"老虎"_s);
        m_game->click(u"Form2"_s, u"Item1"_s); // 狮子, the game cannot hear here
        openWithCtrlP(u"Form2"_s);
        clickButton(u"Tab.week"_s);
        QCOMPARE(page()->part(), ParentPage::Part::Week);
        const PracticeWeek &week = page()->week();
        QCOMPARE(week.perDay.last(), 3);
        QCOMPARE(week.counts(u"老虎"_s).said, 2);
        QCOMPARE(week.counts(u"狮子"_s).clicked, 1);
        QVERIFY(week.neverSaid(u"狮子"_s));
        const QString text = page()->weekText();
        QVERIFY2(text.contains(u"看了 3 次"_s), qPrintable(text));
        QVERIFY2(text.contains(u"已经说过 1 个"_s), qPrintable(text));
        // 老虎 said twice, 狮子 clicked once; nothing else this week.
        QCOMPARE(text.count(u"说2"_s), 1);
        QCOMPARE(text.count(u"点1"_s), 1);
        QVERIFY(!text.contains(u"说1"_s));
        QVERIFY(text.contains(QDir::toNativeSeparators(m_game->game->practiceFile())));
        QVERIFY(text.contains(u"不会发到任何地方"_s));

        // Cleared with two clicks; the old record stays beside.
        clickButton(u"Clear"_s);
        QCOMPARE(page()->week().total(), 3);
        clickButton(u"Clear"_s);
        QCOMPARE(page()->week().total(), 0);
        QVERIFY(testkit::fileContents(m_game->game->practiceFile() + u".old"_s).contains("老虎\tsaid"));
    }

    // 录音: the count-in, the word trimmed and brought to the loudness, heard back, kept; then
    // done again and deleted.
    void recordsAWord()
    {
        m_microphoneFile = m_dir.filePath(u"mic.wav"_s);
        const double countIn = ParentPage::CountInBeats * ParentPage::CountInBeatMs / 1000.0;
        testkit::writeWav(m_microphoneFile, testkit::silence(countIn + 0.4) + m_word + testkit::silence(2.5));
        m_game->screens().show(u"Form1"_s);
        openWithCtrlP(u"Form1"_s);
        clickButton(u"Tab.voices"_s);
        QCOMPARE(page()->part(), ParentPage::Part::Voices);
        clickButton(u"Word.老虎"_s);
        QCOMPARE(page()->pickedWord(), u"老虎"_s);
        QVERIFY(!button(u"Keep"_s)->isVisible());
        clickButton(u"Record"_s);
        QVERIFY(page()->isRecording());
        QVERIFY2(page()->status().contains(u"游戏暂时不听口令"_s), qPrintable(page()->status()));
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isRecording(), 8000);
        QVERIFY2(page()->status().contains(u"这样好吗"_s), qPrintable(page()->status()));
        // Heard back at once, without the microphone's silence, at the game's loudness.
        QCOMPARE(m_voice.played.size(), 1);
        const QList<float> heard = m_voice.played.front();
        QVERIFY(heard.size() < m_word.size() + voice::Rate / 3);
        QVERIFY(std::abs(voice::voicedDbfs(heard) - voice::TargetDbfs) < 0.5);
        const QString saved = voice::fileFor(m_game->game->voicesFolder(), u"老虎"_s);
        QVERIFY(!QFileInfo::exists(saved));
        clickButton(u"Keep"_s);
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(button(u"Word.老虎"_s)->text().contains(u"●"_s));
        QVERIFY(!button(u"Word.狮子"_s)->text().contains(u"●"_s));

        // Done again: the new take replaces the old one only when kept.
        clickButton(u"Record"_s);
        QTRY_VERIFY_WITH_TIMEOUT(button(u"Again"_s)->isVisible(), 8000);
        clickButton(u"Again"_s);
        QTRY_VERIFY_WITH_TIMEOUT(button(u"Keep"_s)->isVisible() && !page()->isRecording(), 8000);
        QCOMPARE(m_voice.played.size(), 3);
        clickButton(u"Keep"_s);
        clickButton(u"Play"_s);
        QCOMPARE(m_voice.played.size(), 4);
        clickButton(u"Delete"_s);
        QVERIFY(!QFileInfo::exists(saved));
        QVERIFY(!button(u"Word.老虎"_s)->text().contains(u"●"_s));
    }

    void recordingWithoutAMicrophone()
    {
        m_game->screens().show(u"Form1"_s);
        openWithCtrlP(u"Form1"_s);
        clickButton(u"Tab.voices"_s);
        clickButton(u"Word.熊猫"_s);
        clickButton(u"Record"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isRecording(), Recorder::NoSoundMs + 3000);
        QVERIFY2(page()->status().contains(u"没有找到麦克风"_s), qPrintable(page()->status()));
        QVERIFY(button(u"Record"_s)->isEnabled());
        QVERIFY(m_voice.played.isEmpty());
    }

    // A microphone that hears only the room: nothing is kept and the page says why.
    void recordingOnlySilence()
    {
        m_microphoneFile = m_dir.filePath(u"quiet.wav"_s);
        testkit::writeWav(m_microphoneFile, testkit::silence(8));
        m_game->screens().show(u"Form1"_s);
        openWithCtrlP(u"Form1"_s);
        clickButton(u"Tab.voices"_s);
        clickButton(u"Word.熊猫"_s);
        clickButton(u"Record"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isRecording(), 10000);
        QVERIFY2(page()->status().contains(u"没有听到声音"_s), qPrintable(page()->status()));
        QVERIFY(!button(u"Keep"_s)->isVisible());
        QVERIFY(voice::find(m_game->game->voicesFolder(), u"熊猫"_s).isEmpty());
    }
};

QTEST_MAIN(TestParentPage)
#include "tst_ParentPage.moc"
