// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TypedWords.h"

#include "speech/TextEngine.h"

#include <unistd.h>

TypedWords::TypedWords(speech::TextEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_input(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_input, &QSocketNotifier::activated, this, &TypedWords::readAvailable);
}

void TypedWords::readAvailable()
{
    // Whatever has arrived: lines written together arrive together, and none may wait for
    // the next write.
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        m_input.setEnabled(false);
        hear(m_pending);
        m_pending.clear();
        return;
    }
    m_pending.append(buffer, n);
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
        hear(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

void TypedWords::hear(const QByteArray &line)
{
    const QString phrase = QString::fromUtf8(line).trimmed();
    if (!phrase.isEmpty())
        m_engine.say(phrase);
}
