// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a parent's large folder holds the game: the animals scene opened with 100,000
// files in the parent's folder, and --check of an index of about 1 MB. Prints the figures;
// asserts nothing. Run: build/bench/parentfolderbench [files] [entries]

#include "app/DataCheck.h"
#include "app/Game.h"
#include "core/MessageSink.h"
#include "core/SoundEffects.h"
#include "help/Shell.h"
#include "speech/TextEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class NoMessages : public MessageSink
{
public:
    void show(const QString &, const QString &, Icon) override {}
};

class NoSounds : public SoundEffects
{
public:
    void playUnderstood() override {}
};

void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

// The seconds the animals scene takes to open, the parent's folder being `own`.
double animalsSceneSeconds(const QString &program, const QString &own)
{
    NoMessages messages;
    DesktopShell shell;
    NoSounds sounds;
    Game game(ProgramFolder(program, own), Settings{}, {messages, shell, sounds});
    game.screens().setFullScreen(false);
    game.speech().installRecognizer(u"TextEngine 中文 (Mandarin)"_s, [] { return std::make_unique<speech::TextEngine>(); });
    game.start();
    QElapsedTimer timer;
    timer.start();
    game.screens().show(u"Form2"_s);
    const double seconds = timer.nsecsElapsed() / 1e9;
    game.screens().unloadAll();
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 115958;
    const QString program = QStringLiteral(MIRADUOKA_PROGRAM_DIR);

    // A parent's folder of many files: half beside the index, half as picture folders.
    QTemporaryDir own;
    QDir().mkpath(own.filePath(u"999"_s));
    for (int i = 0; i < files / 2; ++i)
        touch(own.filePath(u"photo%1.jpg"_s.arg(i)));
    for (int i = 0; i < files / 2; ++i)
        QDir().mkdir(own.filePath(u"999/%1"_s.arg(1000 + i)));

    std::printf("animals scene opened with %d files in the parent's folder: %.3f s\n", files,
                animalsSceneSeconds(program, own.path()));

    // An index of about 1 MB: one entry a line, each its own folder, none with pictures.
    QTemporaryDir checked;
    QFile index(checked.filePath(u"pictext.ini"_s));
    if (!index.open(QIODevice::WriteOnly))
        qFatal("cannot write the index");
    QByteArray text;
    QFile build(program + u"/pictext.ini"_s);
    if (build.open(QIODevice::ReadOnly))
        text = build.readAll();
    for (int i = 0; i < entries && text.size() < 1024 * 1024 - 16; ++i)
        text += "[" + QByteArray::number(100000 + i) + ".w" + QByteArray::number(i) + "]\r\n";
    index.write(text);
    index.close();
    QElapsedTimer timer;
    timer.start();
    const QList<DataProblem> problems = findDataProblems(ProgramFolder(program, checked.path()));
    std::printf("--check of a %lld KB index: %.3f s, %lld lines\n", qlonglong(text.size() / 1024), timer.nsecsElapsed() / 1e9,
                qlonglong(problems.size()));

    // The same index as the parent's, read by the game each time a screen opens.
    std::printf("animals scene opened with that index as the parent's: %.3f s\n", animalsSceneSeconds(program, checked.path()));

    // A parent's index of about 1 MB of lines that are no entry (another text saved under its
    // name): each is a problem, and the game counts them all whenever a screen opens.
    {
        QByteArray garbled = text.left(text.indexOf("[100000."));
        while (garbled.size() < 1024 * 1024 - 4)
            garbled += "x\n";
        QFile again(checked.filePath(u"pictext.ini"_s));
        if (!again.open(QIODevice::WriteOnly))
            qFatal("cannot write the index");
        again.write(garbled);
        again.close();
        std::printf("animals scene opened with a %lld KB parent's index of lines that are no entry: %.3f s\n",
                    qlonglong(garbled.size() / 1024), animalsSceneSeconds(program, checked.path()));
    }
    return 0;
}
