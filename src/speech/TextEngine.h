// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SpeechEngine.h"

namespace speech {

// An engine that hears text instead of sound: a phrase given as text is matched against
// the live phrases exactly as a spoken one would be. Used by tests and by the screens'
// developers to drive the game without a microphone.
class TextEngine : public SpeechEngine
{
    Q_OBJECT
public:
    using SpeechEngine::SpeechEngine;

    void setPhrases(const QList<PhraseEntry> &phrases) override { m_phrases = phrases; }
    const QList<PhraseEntry> &phrases() const { return m_phrases; }

    // What a microphone would tell: that it hears the room, and how loud it is.
    void setListening(bool listening) { Q_EMIT listeningChanged(listening); }
    void hearSound(float level) { Q_EMIT voiceLevel(level); }

    // Recognises the phrase if it is live; anything else is a false recognition.
    void say(const QString &text)
    {
        for (const PhraseEntry &p : std::as_const(m_phrases)) {
            if (p.text == text) {
                Q_EMIT recognized(text);
                return;
            }
        }
        Q_EMIT falseRecognition();
    }

private:
    QList<PhraseEntry> m_phrases;
};

} // namespace speech
