// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// recognize [--model DIR] [--without RULES] GRAMMAR.xml... -- FILE.wav...
//
// Loads each command set as its own context on the speech service (the last one named is
// the newest, as the screen in front would be), switches every rule on but those named with
// --without, then plays each WAV file through the keyword spotter exactly as the game hears
// its microphone. Prints one line per file: the file, a tab, and the recognised display text
// (nothing when nothing was heard; several words are separated by spaces). Ends with status 1
// and the reason when nothing can be heard at all: the model does not load, or no word of the
// command sets can be said.

#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"
#include "speech/audio/WavFileSource.h"
#include "speech/kws/DefaultRecognizers.h"
#include "speech/kws/KeywordSpotterEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

int usage()
{
    std::fputs("usage: recognize [--model DIR] [--without RULES] GRAMMAR.xml... -- FILE.wav...\n"
               "  --model DIR      keyword model folder (default: models/kws-zh beside the program)\n"
               "  --without RULES  the decoder's rules to switch off, by name, comma-separated\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(ProgramFolder::ofExecutable().path());
    QStringList grammars, wavs;
    bool afterSeparator = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!afterSeparator && a == u"--model" && i + 1 < args.size())
            config.modelDir = args[++i];
        else if (!afterSeparator && a == u"--without" && i + 1 < args.size()) {
            QString unknown;
            if (!config.settings.rules.switchOff(args[++i], &unknown)) {
                err << "recognize: no rule is called \"" << unknown << "\"" << Qt::endl;
                return 2;
            }
        } else if (!afterSeparator && a == u"--")
            afterSeparator = true;
        else if (!afterSeparator && a.startsWith(u"-"))
            return usage();
        else
            (afterSeparator ? wavs : grammars) << a;
    }
    if (grammars.isEmpty() || wavs.isEmpty())
        return usage();
    if (!config.complete()) {
        err << "recognize: the keyword spotter's library or model is missing (" << config.library << ", "
            << config.modelDir << ")\n";
        return 1;
    }

    SpeechService service;
    service.installRecognizer(keywordSpotterDescription(), [config] {
        return std::make_unique<KeywordSpotterEngine>(config, nullptr);
    });
    QStringList told;
    const auto tell = [&err, &told](const QString &message) {
        err << "recognize: " << message << Qt::endl;
        told << message;
    };
    QObject::connect(&service, &SpeechService::notice, &app, tell);
    QObject::connect(&service, &SpeechService::deviceNotice, &app, tell);

    QStringList heard;
    for (const QString &path : std::as_const(grammars)) {
        SpeechContext *context = service.createContext(&app);
        QObject::connect(context, &SpeechContext::recognized, &app, [&heard](const QString &text) { heard << text; });
        const Result<> loaded = context->loadCommandSet(path);
        if (!loaded) {
            err << "recognize: " << loaded.problem() << Qt::endl;
            return 1;
        }
        context->setActive(true);
    }

    auto *engine = qobject_cast<KeywordSpotterEngine *>(service.engine());
    if (!engine) {
        err << "recognize: the command sets hold no phrases" << Qt::endl;
        return 1;
    }
    // A model that does not load, or command sets none of whose words can be said, hear
    // nothing in any file: that is a failure, not a list of empty results.
    QString cannotHear;
    QObject::connect(engine, &KeywordSpotterEngine::cannotHear, &app, [&](const QString &why) { cannotHear = why; });
    for (const QString &wav : std::as_const(wavs)) {
        heard.clear();
        QEventLoop loop;
        QObject::connect(engine, &KeywordSpotterEngine::sourceDone, &loop, &QEventLoop::quit);
        engine->setSource(std::make_unique<WavFileSource>(wav));
        loop.exec();
        // Results queued before the end of the file are handled by now; this makes sure.
        QCoreApplication::processEvents();
        if (!cannotHear.isEmpty()) {
            err << "recognize: nothing can be heard" << (told.contains(cannotHear) ? QString() : u": "_s + cannotHear)
                << Qt::endl;
            return 1;
        }
        out << wav << '\t' << heard.join(u' ') << Qt::endl;
    }
    return 0;
}
