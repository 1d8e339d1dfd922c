// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LiveRoom.h"

#include "Outside.h"
#include "support/PrivatePulse.h"

#include "app/Game.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/kws/DefaultRecognizers.h"
#include "ui/ListeningSign.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;
using namespace speech;

namespace bench {

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// When widgets paint: the last paint of the burst after a result is when the screen shows it.
// The listening sign's own animation (the smile lasts two seconds) is not the screen: small
// paints that touch a sign are left out (the sign, the stage behind it and the commands it
// grows over), both in the stage's units and where the window shows them through the stage's
// scaling. A new screen repaints far more than a quarter of the stage; a picture or the big
// word does not touch the sign.
class PaintClock : public QObject
{
public:
    QList<qint64> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (!causedBySign(widget, static_cast<QPaintEvent *>(event)->rect()))
                paints << nowNs();
        }
        return false;
    }

private:
    static bool causedBySign(const QWidget *widget, const QRect &area)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QList<Screen *> screens = top->findChildren<Screen *>();
            if (auto *own = qobject_cast<Screen *>(top))
                screens << own;
            for (const Screen *screen : std::as_const(screens)) {
                QWidget *stage = screen->stage();
                if (!stage)
                    continue;
                for (const ListeningSign *sign : stage->findChildren<ListeningSign *>()) {
                    if (!sign->isVisible())
                        continue;
                    const QRect onStage(sign->mapTo(stage, QPoint()), sign->size());
                    const auto small = [](const QRect &r, const QSize &whole) {
                        return qint64(r.width()) * r.height() * 4 < qint64(whole.width()) * whole.height();
                    };
                    if (widget == stage || stage->isAncestorOf(widget)) {
                        const QRect painted(widget->mapTo(stage, area.topLeft()), area.size());
                        if (onStage.intersects(painted) && small(painted, stage->size()))
                            return true;
                    } else if (widget == screen || screen->isAncestorOf(widget)) {
                        const QRect inWindow = screen->stageTransform().mapRect(QRectF(onStage)).toAlignedRect();
                        const QRect painted(widget->mapTo(screen, area.topLeft()), area.size());
                        if (inWindow.intersects(painted) && small(painted, screen->size()))
                            return true;
                    }
                }
            }
        }
        return false;
    }
};

// What the spotter's thread saw, shared with the GUI thread.
struct ThreadClock
{
    QMutex mutex;
    qint64 samplesSeen = 0;
    qint64 onsetAt = -1; // microphone sample where the current word's first sound arrived
    QList<QPair<qint64, qint64>> arrivals; // samples seen after a piece, when it came
    qint64 decidedNs = -1;
    std::atomic<bool> listening{false};

    void reset()
    {
        QMutexLocker lock(&mutex);
        onsetAt = -1;
        arrivals.clear();
        decidedNs = -1;
    }
};

// The first sample of a word: well above the room tone's loudest, well below a voice's.
qsizetype firstSound(const QList<float> &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > 0.05f)
            return i;
    }
    return -1;
}

// The screens the main menu's words and 返回 lead to, to keep the walk going after a miss.
std::optional<QString> screenOf(const QString &word)
{
    if (word == u"动物")
        return u"Form2"_s;
    if (word == u"植物")
        return u"Form3"_s;
    if (word == u"人造物品")
        return u"form4"_s;
    if (word == u"返回")
        return u"Form1"_s;
    return std::nullopt;
}

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// ---- RoomSpeaker ---------------------------------------------------------------------------

RoomSpeaker::RoomSpeaker(const QString &server)
{
    pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(Rate), 1};
    // A small buffer, so that what is written is soon played and the clock below is tight.
    const uint32_t blockBytes = Rate / 100 * 2;
    pa_buffer_attr attr{uint32_t(-1), 3 * blockBytes, uint32_t(-1), blockBytes, uint32_t(-1)};
    int error = 0;
    const QByteArray address = server.toLocal8Bit();
    m_stream = pa_simple_new(address.constData(), "speechbench", PA_STREAM_PLAYBACK, "feed", "a word in the room",
                             &spec, nullptr, &attr, &error);
}

RoomSpeaker::~RoomSpeaker()
{
    if (m_stream)
        pa_simple_free(m_stream);
}

qint64 RoomSpeaker::play(const QList<float> &samples, qsizetype mark)
{
    if (!m_stream)
        return -1;
    constexpr qsizetype Block = Rate / 100;
    qint64 markPlayed = -1;
    QList<qint16> pcm(Block);
    for (qsizetype at = 0; at < samples.size(); at += Block) {
        const qsizetype n = std::min(Block, samples.size() - at);
        for (qsizetype i = 0; i < n; ++i)
            pcm[i] = qint16(std::lround(std::clamp(samples[at + i], -1.0f, 1.0f) * 32767));
        int error = 0;
        if (pa_simple_write(m_stream, pcm.constData(), size_t(n) * 2, &error) < 0)
            return -1;
        if (markPlayed < 0 && mark < at + n) {
            // What was just written plays after the buffered sound; the mark is that far
            // before the end of what was written.
            const pa_usec_t latency = pa_simple_get_latency(m_stream, &error);
            markPlayed = nowNs() + qint64(latency) * 1000 - (at + n - mark) * 1000000000LL / Rate;
        }
    }
    int error = 0;
    pa_simple_drain(m_stream, &error);
    return markPlayed;
}

// ---- the room ------------------------------------------------------------------------------

QList<LiveTiming> runLiveRoom(PrivatePulse &pulse, const KeywordSpotterConfig &config, const QString &programDir,
                              const QList<LiveWord> &script, const QList<float> &roomTone)
{
    QList<LiveTiming> timings;
    // A room is never digitally silent: its tone plays all along, and the words over it.
    std::atomic<bool> roomOpen{true};
    std::thread room([&] {
        RoomSpeaker speaker(pulse.serverAddress());
        while (roomOpen && !roomTone.isEmpty())
            speaker.play(roomTone, 0);
    });
    const auto closeRoom = qScopeGuard([&] {
        roomOpen = false;
        room.join();
    });
    auto clock = std::make_shared<ThreadClock>();
    BenchMessages messages(true);
    NoBrowser shell;
    NoSounds sounds;
    Game game(ProgramFolder(programDir), Settings(), {messages, shell, sounds});
    QObject gui;
    qint64 guiNs = -1, handledNs = -1;
    QString heard;

    game.speech().installRecognizer(keywordSpotterDescription(), [&, clock] {
        auto mic = std::make_unique<MicrophoneSource>();
        QObject::connect(mic.get(), &MicrophoneSource::listeningChanged, mic.get(),
                         [clock](bool on) { clock->listening = on; }, Qt::DirectConnection);
        QObject::connect(mic.get(), &AudioSource::samplesReady, mic.get(), [clock](const QList<float> &s) {
            const qint64 t = nowNs();
            QMutexLocker lock(&clock->mutex);
            if (clock->onsetAt < 0) {
                const qsizetype first = firstSound(s);
                if (first >= 0)
                    clock->onsetAt = clock->samplesSeen + first;
            }
            clock->samplesSeen += s.size();
            if (clock->onsetAt >= 0)
                clock->arrivals.append({clock->samplesSeen, t});
        }, Qt::DirectConnection);
        auto engine = std::make_unique<KeywordSpotterEngine>(config, std::move(mic));
        QObject::connect(engine.get(), &SpeechEngine::recognized, engine.get(), [clock](const QString &) {
            QMutexLocker lock(&clock->mutex);
            if (clock->decidedNs < 0)
                clock->decidedNs = nowNs();
        }, Qt::DirectConnection);
        // Made before the service's own connection: runs just before the screens hear it.
        QObject::connect(engine.get(), &SpeechEngine::recognized, &gui, [&](const QString &text) {
            if (guiNs < 0) {
                guiNs = nowNs();
                heard = text;
            }
        });
        return engine;
    });
    game.start();
    SpeechEngine *engine = game.speech().engine();
    if (!engine)
        die(u"the game made no recogniser"_s);
    // After the service's connection: the screen has handled the word.
    QObject::connect(engine, &SpeechEngine::recognized, &gui, [&] {
        if (handledNs < 0)
            handledNs = nowNs();
    });
    waitFor([&] { return clock->listening.load(); }, 20000);
    if (!clock->listening)
        die(u"the microphone of the private PulseAudio did not open"_s);
    PaintClock paints;
    qApp->installEventFilter(&paints);
    QThread::msleep(500);

    for (const LiveWord &w : script) {
        clock->reset();
        guiNs = handledNs = -1;
        heard.clear();
        paints.paints.clear();
        const qsizetype clipOnset = firstSound(w.clip.samples);
        const qsizetype mark = w.clip.speechEnd - 1;
        std::atomic<qint64> playedNs{0};
        std::atomic<bool> played{false};
        std::thread speaker([&] {
            RoomSpeaker room(pulse.serverAddress());
            playedNs = room.play(w.clip.samples, mark);
            played = true;
        });
        waitFor([&] { return played.load() && handledNs > 0 && nowNs() - handledNs > 400'000'000; }, 8000);
        waitFor([&] { return played.load(); }, 8000);
        speaker.join();

        LiveTiming t;
        t.said = w.word;
        t.heard = heard;
        if (playedNs > 0 && guiNs > 0) {
            QMutexLocker lock(&clock->mutex);
            const qint64 endAt = clock->onsetAt + (mark - clipOnset);
            qint64 arrivedNs = -1;
            for (const auto &[seen, when] : std::as_const(clock->arrivals)) {
                if (seen > endAt) {
                    arrivedNs = when;
                    break;
                }
            }
            // The paints that follow the answer without a pause are the screen showing it.
            qint64 shownNs = handledNs;
            for (qint64 p : std::as_const(paints.paints)) {
                if (p < guiNs)
                    continue;
                if (p - std::max(shownNs, guiNs) > 50'000'000)
                    break;
                shownNs = std::max(shownNs, p);
            }
            if (arrivedNs > 0 && clock->decidedNs > 0) {
                t.device = ms(arrivedNs - playedNs);
                t.decoder = ms(clock->decidedNs - arrivedNs);
                t.delivery = ms(guiNs - clock->decidedNs);
                t.screen = ms(shownNs - guiNs);
            }
        }
        timings << t;

        // A missed menu word would leave the walk on the wrong screen: go where it leads.
        if (heard != w.word) {
            if (const std::optional<QString> target = screenOf(w.word)) {
                ScreenRegistry &screens = game.screens();
                for (const QString &name : {u"Form2"_s, u"Form3"_s, u"form4"_s}) {
                    if (name != *target)
                        screens.unload(name);
                }
                screens.show(*target);
                if (*target != u"Form1")
                    screens.hide(u"Form1"_s);
                waitFor([] { return false; }, 300);
            }
        }
        waitFor([] { return false; }, 300);
    }
    qApp->removeEventFilter(&paints);
    return timings;
}

} // namespace bench
