// Build-time generator of the pinyin table beside the program:
//   pinyintable UNIHAN_READINGS[.bz2] RIME_PINYIN_DICT OUTPUT

#include "speech/SpeechError.h"
#include "speech/kws/PinyinTable.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: pinyintable UNIHAN_READINGS RIME_PINYIN_DICT OUTPUT\n");
        return 2;
    }
    try {
        speech::PinyinTableBuilder builder;
        builder.addUnihanReadings(args[1]);
        builder.addRimeDictionary(args[2]);
        builder.write(args[3]);
    } catch (const speech::SpeechError &e) {
        std::fprintf(stderr, "pinyintable: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
