// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Build-time generator of the pinyin table beside the program:
//   pinyintable UNIHAN_READINGS[.bz2] RIME_PINYIN_DICT OUTPUT

#include "PinyinTableBuilder.h"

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
    PinyinTableBuilder builder;
    Result<> done = builder.addUnihanReadings(args[1]);
    if (done)
        done = builder.addRimeDictionary(args[2]);
    if (done)
        done = builder.write(args[3]);
    if (!done) {
        std::fprintf(stderr, "pinyintable: %s\n", qPrintable(done.problem()));
        return 1;
    }
    return 0;
}
