// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// stagebench: how quickly the game comes up, and how large its stage is on the screens of a
// home. Not a test: it prints figures.
//
// Starts the built game again and again as a child would (a fresh process each time, on a
// private PulseAudio with a microphone plugged in, drawn off screen) and reads its log: the
// time from the start to the main menu shown, and to the game hearing, median and range over
// the starts. Then a table of screens: the stage's scale and size, how much of the screen it
// fills, and how large the listening sign's face is there in millimetres. Last, the game's
// memory on a few of those screens: listening on the main menu, and once a child's 植物 said
// into the microphone has opened the plants scene.
//   stagebench [--starts N] [--game PATH]

#include "support/PrivatePulse.h"
#include "support/MeasureKit.h"

#include "ui/Screen.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Start
{
    std::optional<qint64> menuMs;
    std::optional<qint64> hearingMs;
};

// One start of the game, until it hears or gives up; the times of the log lines that say so.
Start startOnce(const QString &game, const QString &pulseServer, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"PULSE_SERVER"_s, pulseServer);
    environment.insert(u"QT_LOGGING_RULES"_s, u"miraduoka.game.debug=true"_s);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    Start start;
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    process.start(game, {u"--no-sounds"_s});
    if (!process.waitForStarted(5000))
        return start;
    while (clock.elapsed() < timeoutMs && !start.hearingMs) {
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning)
            break;
        seen += process.readAll();
        if (!start.menuMs && seen.contains("shown: Form1"))
            start.menuMs = clock.elapsed();
        if (!start.hearingMs && seen.contains("the game hears now"))
            start.hearingMs = clock.elapsed();
    }
    process.kill();
    process.waitForFinished(3000);
    return start;
}

QString figures(QList<qint64> times, int starts)
{
    if (times.isEmpty())
        return u"never"_s;
    std::sort(times.begin(), times.end());
    const qint64 median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    QString line = u"median %1 ms, %2 to %3 ms"_s.arg(median).arg(times.first()).arg(times.last());
    if (times.size() < starts)
        line += u" (%1 of %2 starts)"_s.arg(times.size()).arg(starts);
    return line;
}

struct ScreenRow
{
    const char *name;
    int width, height; // in pixels
    qreal scaleFactor; // the desktop's
    qreal diagonalInches;
};

void printStageTable()
{
    const ScreenRow rows[] = {
        {"netbook 10.1\"", 1024, 600, 1, 10.1},
        {"old monitor 15\"", 800, 600, 1, 15},
        {"old monitor 17\" 4:3", 1024, 768, 1, 17},
        {"laptop 15.6\"", 1366, 768, 1, 15.6},
        {"monitor 19\" 5:4", 1280, 1024, 1, 19},
        {"laptop 14\" full HD", 1920, 1080, 1, 14},
        {"monitor 24\"", 1920, 1080, 1, 24},
        {"laptop 13\" at 125 %", 1920, 1080, 1.25, 13.3},
        {"television 40\" 720p", 1280, 720, 1, 40},
        {"television 55\" 4K at 200 %", 3840, 2160, 2, 55},
        {"monitor 27\" 4K at 150 %", 3840, 2160, 1.5, 27},
        {"ultrawide 34\"", 3440, 1440, 1, 34},
    };
    std::printf("\n%-28s %11s %6s %7s %13s %6s %10s\n", "screen", "pixels", "ratio", "scale", "stage (px)", "fills",
                "face (mm)");
    for (const ScreenRow &row : rows) {
        // The window is the screen in the desktop's units; the stage is drawn at its pixels.
        const QSizeF window(row.width / row.scaleFactor, row.height / row.scaleFactor);
        const QTransform fit = Screen::stageFit(window);
        const qreal pixelsPerUnit = fit.m11() * row.scaleFactor;
        const QSizeF stage(1024 * pixelsPerUnit, 768 * pixelsPerUnit);
        const qreal fills = stage.width() * stage.height() / (qreal(row.width) * row.height);
        const qreal mmPerPixel = row.diagonalInches * 25.4 / std::hypot(row.width, row.height);
        const qreal face = 100 * pixelsPerUnit * mmPerPixel; // the resting face is 100 units
        std::printf("%-28s %5dx%-5d %6.2f %7.3f %6.0fx%-6.0f %5.0f%% %10.0f\n", row.name, row.width, row.height,
                    row.scaleFactor, fit.m11(), stage.width(), stage.height(), fills * 100, face);
    }
    std::printf("(before: the stage was never scaled; 1024x600 lost 84 px at the top and the bottom, and 1920x1080\n"
                " and 3840x2160 at 200 %% were 38 %% filled)\n");
}

// The peak of the process's memory so far, and what it holds now, in MB.
std::pair<double, double> memoryMb(qint64 pid)
{
    return {double(testkit::memoryKb("VmHWM:", pid)) / 1024, double(testkit::memoryKb("VmRSS:", pid)) / 1024};
}

struct Memory
{
    std::optional<std::pair<double, double>> menu, scene;
};

// The game on a screen of that many pixels, drawn off screen, with a settings and pictures
// folder of its own: its memory while it listens on the menu, and after the word opened a scene.
Memory memoryOnce(const QString &game, PrivatePulse &pulse, QSize pixels, const QString &word)
{
    Memory memory;
    QTemporaryDir home;
    if (!home.isValid())
        return memory;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, QString::fromLocal8Bit(testkit::offscreenPlatform(home.path(), pixels)));
    environment.insert(u"PULSE_SERVER"_s, pulse.serverAddress());
    environment.insert(u"QT_LOGGING_RULES"_s, u"miraduoka.game.debug=true"_s);
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(game, {u"--no-sounds"_s});
    QByteArray seen;
    const auto waitFor = [&](const char *line, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (!seen.contains(line) && clock.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            seen += process.readAll();
        }
        return seen.contains(line);
    };
    if (process.waitForStarted(5000) && waitFor("the game hears now", 30000)) {
        // The menu drawn and a second of the room heard.
        QThread::msleep(1500);
        memory.menu = memoryMb(process.processId());
        // A word the game misses is said again, once.
        const auto opened = [&] { return pulse.play(word) && waitFor("shown: Form3", 4000); };
        if (opened() || opened()) {
            QThread::msleep(1500);
            memory.scene = memoryMb(process.processId());
        }
    }
    process.kill();
    process.waitForFinished(3000);
    return memory;
}

void printMemoryTable(const QString &game, PrivatePulse &pulse)
{
    const QString word = QStringLiteral(MIRADUOKA_SPEECH_DATA) + u"/child-zhi2wu4-f4.wav"_s;
    std::printf("\n%-12s %22s %30s\n", "screen", "menu: peak, now (MB)", "plants scene: peak, now (MB)");
    for (const QSize pixels : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        const Memory m = memoryOnce(game, pulse, pixels, word);
        const auto figures = [](const std::optional<std::pair<double, double>> &f) {
            return f ? u"%1, %2"_s.arg(f->first, 0, 'f', 0).arg(f->second, 0, 'f', 0) : u"n/a"_s;
        };
        std::printf("%5dx%-6d %22s %30s\n", pixels.width(), pixels.height(), qPrintable(figures(m.menu)),
                    qPrintable(m.menu && !m.scene ? u"not heard"_s : figures(m.scene)));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"How quickly the game starts and hears, and how large its stage is."_s);
    parser.addHelpOption();
    const QCommandLineOption startsOption(u"starts"_s, u"How many starts (10)."_s, u"n"_s, u"10"_s);
    const QCommandLineOption gameOption(u"game"_s, u"The game to start."_s, u"path"_s, QStringLiteral(MIRADUOKA_GAME));
    parser.addOptions({startsOption, gameOption});
    parser.process(app);
    const int starts = std::max(1, parser.value(startsOption).toInt());

    PrivatePulse pulse;
    QString error;
    if (!pulse.start(&error) || !pulse.plugMicrophone()) {
        std::fprintf(stderr, "stagebench: no private sound server with a microphone: %s\n", qPrintable(error));
        return 1;
    }
    QList<qint64> menu, hearing;
    for (int i = 0; i < starts; ++i) {
        const Start s = startOnce(parser.value(gameOption), pulse.serverAddress(), 30000);
        if (s.menuMs)
            menu << *s.menuMs;
        if (s.hearingMs)
            hearing << *s.hearingMs;
        std::printf("start %2d: menu %s, hearing %s\n", i + 1, s.menuMs ? qPrintable(QString::number(*s.menuMs) + u" ms"_s) : "never",
                    s.hearingMs ? qPrintable(QString::number(*s.hearingMs) + u" ms"_s) : "never");
        std::fflush(stdout);
    }
    std::printf("\nstart to menu:    %s\nstart to hearing: %s\n", qPrintable(figures(menu, starts)),
                qPrintable(figures(hearing, starts)));
    printStageTable();
    printMemoryTable(parser.value(gameOption), pulse);
    return 0;
}
