// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound files for tests and tools: a broken or hostile header must give a reason, and what is
// read must be usable sound (no NaN or infinity reaches a recogniser).
#include "speech/audio/WavFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(u"input.wav"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    const Result<QList<float>> sound = speech::wav::read(path);
    if (!sound)
        return 0;
    const QList<float> &samples = sound.value();
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i]))
            qFatal("sample %lld of %lld is %g", qlonglong(i), qlonglong(samples.size()), double(samples[i]));
    }
    return 0;
}
