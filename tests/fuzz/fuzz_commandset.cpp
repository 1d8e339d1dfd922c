// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Command-set files come from parents and from old installations: the reader must refuse a
// bad one with SpeechError, never crash, hang or swallow the machine.
#include "speech/CommandGrammar.h"
#include "speech/SpeechError.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const speech::CommandGrammar grammar = speech::CommandGrammar::parse(xml);
        for (const speech::CommandRule &rule : grammar.rules()) {
            if (rule.phrases.size() > speech::CommandGrammar::MaxPhrasesPerRule)
                qFatal("rule expanded to %lld phrases", qlonglong(rule.phrases.size()));
        }
    } catch (const speech::SpeechError &) {
    }
    return 0;
}
