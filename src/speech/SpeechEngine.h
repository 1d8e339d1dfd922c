// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHashFunctions>
#include <QList>
#include <QObject>
#include <QString>

namespace speech {

// One phrase a command set can produce: what the screens compare (text) and, where the
// command-set file gives one, how it is said (pronunciation, engine-specific notation).
struct PhraseEntry
{
    QString text;
    QString pronunciation;
    friend bool operator==(const PhraseEntry &, const PhraseEntry &) = default;
    friend size_t qHash(const PhraseEntry &p, size_t seed = 0) { return qHashMulti(seed, p.text, p.pronunciation); }
};

// A recogniser behind the speech service. The service tells it which phrases are live
// (the union of every active rule of every context); it answers with the display text of
// a phrase it heard. Signals may be emitted from any thread: the service receives them
// queued on the GUI thread.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override = default;

    // Called on the GUI thread whenever a rule state changes. Cheap: no model reload.
    virtual void setPhrases(const QList<PhraseEntry> &phrases) = 0;

    // The game is about to play a sound of its own for that long: what the microphone hears
    // of it, and of its echo, must not become a word or a "?". Engines without a microphone
    // have nothing to do.
    virtual void ignoreOwnSound(int durationMs) { Q_UNUSED(durationMs); }

Q_SIGNALS:
    void recognized(const QString &text);
    // Something was heard but not confidently one of the phrases.
    void falseRecognition();
    // A parent-readable remark about the speech set-up (a word that cannot be pronounced,
    // a model that does not load...). Emitted once per cause.
    void problem(const QString &message);
    // The same about the microphone (none, gone, busy): the listening sign shows it.
    void deviceProblem(const QString &message);
    // The engine began or stopped hearing the room.
    void listeningChanged(bool listening);
    // How loud the room is now, from 0 (quiet) to 1 (loud speech), told when it changes
    // noticeably and not more often than a screen can show.
    void voiceLevel(float level);
};

} // namespace speech
