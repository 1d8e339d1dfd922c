// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace speech {
class TextEngine;
}

// The game's ears when it plays with typed words: every line on standard input is heard as a
// spoken phrase, as soon as it is complete; the end of the input ends the last line.
class TypedWords : public QObject
{
    Q_OBJECT
public:
    explicit TypedWords(speech::TextEngine &engine, QObject *parent = nullptr);

private:
    void readAvailable();
    void hear(const QByteArray &line);

    speech::TextEngine &m_engine;
    QSocketNotifier m_input;
    QByteArray m_pending;
};
