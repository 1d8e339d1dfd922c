// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the animals scene takes to answer 返回 said right after a word, and how much memory
// it takes, whatever a parent put in the nine slots of that word. Each kind of picture runs in
// a process of its own (so its peak memory is its own); `picturebench --case NAME` runs one.
//   built-in     the program's own nine GIFs
//   svg          nine 300 KB SVGs of an entity used 100,000 times, under .png names
//   progressive  nine progressive 4096×4096 JPEGs of 131 KB whose last scan repeats 1000 times
//   camera       five 4096×3072 photos as JPEG and four as 16-bit PNG

#include "support/GameFixture.h"
#include "support/PictureFixtures.h"
#include "support/MeasureKit.h"

#include "scenes/SceneForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;
namespace fixtures = picturefixtures;

namespace {

const QStringList Cases{u"built-in"_s, u"svg"_s, u"progressive"_s, u"camera"_s};

// The nine pictures of the parent's entry 老虎, in 999/70 of the parent's folder.
void writeCase(ProgramFolderFixture &folder, const QString &name)
{
    folder.writeUsers(u"pictext.ini"_s, u"[70.老虎]\n"_s.toUtf8());
    for (int k = 1; k <= 9; ++k) {
        QString file = u"999/70/%1.png"_s.arg(k);
        QByteArray bytes;
        if (name == u"built-in") {
            QFile gif(QStringLiteral(PROGRAM_DIR "/999/1/%1.gif").arg(k));
            gif.open(QIODevice::ReadOnly);
            bytes = gif.readAll();
            file = u"999/70/%1.gif"_s.arg(k);
        } else if (name == u"svg") {
            static const QByteArray svg = fixtures::entitySvg(100000);
            bytes = svg;
        } else if (name == u"progressive") {
            static const QByteArray progressive = fixtures::progressiveJpegWithRepeatedScan({4096, 4096}, 1000);
            bytes = progressive;
            file = u"999/70/%1.jpg"_s.arg(k);
        } else if (k <= 5) {
            static const QByteArray jpeg = fixtures::encoded(fixtures::photoLike({4096, 3072}, true), "jpeg", 92);
            bytes = jpeg;
            file = u"999/70/%1.jpg"_s.arg(k);
        } else {
            static const QByteArray png =
                fixtures::encoded(fixtures::photoLike({4096, 3072}, false, QImage::Format_RGBA64), "png");
            bytes = png;
        }
        folder.writeUsers(file, bytes);
    }
}

// Runs the event loop until `done` holds or `limit` ms have passed; the time taken, in ms.
template<typename Done>
double waitFor(const QElapsedTimer &clock, Done done, qint64 limit = 600000)
{
    while (!done() && clock.elapsed() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

int runCase(const QString &name)
{
    GameFixture game;
    writeCase(game.folder, name);
    ScreenRegistry &screens = game.screens();
    screens.show(u"Form1"_s);
    const auto openAnimals = [&] {
        game.say(u"动物"_s);
        QCoreApplication::processEvents();
        return game.get<SceneForm>(u"Form2"_s);
    };
    if (!openAnimals()) {
        std::fprintf(stderr, "the animals scene did not open\n");
        return 1;
    }
    const qint64 before = testkit::memoryKb("VmRSS:");

    // The word and 返回 at once: how long until the menu is back.
    QElapsedTimer clock;
    clock.start();
    game.say(u"老虎"_s);
    game.say(u"返回"_s);
    const double answered = waitFor(clock, [&] { return screens.find(u"Form1"_s)->isVisible(); });

    // The word alone: how long until every picture is in (or refused).
    SceneForm *scene = openAnimals();
    clock.restart();
    game.say(u"老虎"_s);
    const double shown = waitFor(clock, [&] {
        const QVariant loading = scene->property("loadingPictures");
        return !loading.isValid() || !loading.toBool();
    });
    int filled = 0;
    for (int i = 0; i < 9; ++i)
        filled += scene->Image7(i)->picture().isNull() ? 0 : 1;

    std::printf("%-12s  %8.0f  %9.0f  %6d  %9lld  %9lld\n", qPrintable(name), answered, shown, filled,
                testkit::memoryKb("VmHWM:") / 1024, (testkit::memoryKb("VmHWM:") - before) / 1024);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Thousands of repeated scans each earn a warning from the JPEG decoder.
    qputenv("QT_LOGGING_RULES", "*.warning=false\n*.info=false");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(u"--case"_s);
    if (at >= 0 && at + 1 < arguments.size())
        return runCase(arguments.at(at + 1));

    std::printf("case          返回 (ms)  shown (ms)  slots  peak (MB)  added (MB)\n");
    std::fflush(stdout);
    QStringList chosen = arguments.mid(1);
    if (chosen.isEmpty())
        chosen = Cases;
    for (const QString &name : chosen) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {u"--case"_s, name});
        one.waitForFinished(-1);
    }
    return 0;
}
