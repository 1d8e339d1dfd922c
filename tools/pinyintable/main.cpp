// Build-time generator of the pinyin table beside the program:
//   pinyintable UNIHAN_READINGS[.bz2] RIME_PINYIN_DICT OUTPUT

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
    speech::PinyinTableBuilder builder;
    QString error;
    if (!builder.addUnihanReadings(args[1], &error) || !builder.addRimeDictionary(args[2], &error)
        || !builder.write(args[3], &error)) {
        std::fprintf(stderr, "pinyintable: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
