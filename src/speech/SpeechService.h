// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CommandGrammar.h"
#include "SpeechEngine.h"
#include "core/Result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <functional>
#include <memory>

namespace speech {

class SpeechService;

// What one screen listens for: a command set, whose rules are on or off together, and the
// phrases of it that were heard. Made by SpeechService::createContext(); ends with its owner.
class SpeechContext : public QObject
{
    Q_OBJECT
public:
    ~SpeechContext() override;

    // Reads an XML command set in place of what was loaded before; its rules start off.
    Result<> loadCommandSet(const QString &path);
    // Switches every top-level rule of the command set on or off. Switching on makes this the
    // context in front: a phrase that several contexts hold goes to it.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The phrases heard now: none while the rules are off.
    QList<PhraseEntry> livePhrases() const;
    bool listensFor(const QString &text) const;

Q_SIGNALS:
    // One of the context's phrases was heard: its display text.
    void recognized(const QString &text);

private:
    friend class SpeechService;
    SpeechContext(SpeechService *service, QObject *parent);

    QPointer<SpeechService> m_service;
    QList<CommandRule> m_topLevelRules;
    bool m_active = false;
    quint64 m_activationSerial = 0;
};

// The game's one recogniser, shared by every screen. It owns the engine, tells it the union
// of the phrases every context listens for, and hands each phrase heard to the context that
// should have it: the one switched on most recently among those that hold it. Results reach
// the contexts on the GUI thread, one at a time, in order.
class SpeechService : public QObject
{
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    explicit SpeechService(QObject *parent = nullptr);
    ~SpeechService() override;

    // The recognisers, in the order installed; the first one is used. Its engine is made when
    // something is first listened for.
    void installRecognizer(const QString &description, EngineFactory factory);
    QStringList recognizerDescriptions() const;

    SpeechContext *createContext(QObject *parent);

    // The engine of the first recogniser, made on first use; null without one.
    SpeechEngine *engine();

    // Every phrase of every context that is on, each once, in the order the contexts were made.
    QList<PhraseEntry> livePhrases() const;

    // The game starts playing a sound of that length now (its chime): the recogniser lets
    // the sound and its echo pass unheard.
    void ignoreOwnSound(int durationMs);

    // Whether the engine hears the room now, and what was last said about the microphone
    // (for screens that open later).
    bool isListening() const { return m_listening; }
    QString deviceNote() const { return m_deviceNote; }

Q_SIGNALS:
    // A parent-readable remark about the recogniser or the words.
    void notice(const QString &message);
    // A parent-readable remark about the microphone.
    void deviceNotice(const QString &message);
    void listeningChanged(bool listening);
    void voiceLevel(float level);
    // A phrase was handed to a context.
    void heard(const QString &text);
    // Speech ended that was no phrase of any context that is on.
    void heardNothingKnown();

private:
    friend class SpeechContext;

    void contextDestroyed(SpeechContext *context);
    void rulesChanged(SpeechContext *activated);
    void onRecognized(const QString &text);
    void deliverPending();
    SpeechContext *receiverOf(const QString &text) const;

    struct Installed
    {
        QString description;
        EngineFactory factory;
    };
    bool m_listening = false;
    QString m_deviceNote;
    QList<Installed> m_recognizers;
    std::unique_ptr<SpeechEngine> m_engine;
    QList<SpeechContext *> m_contexts;
    quint64 m_serial = 0;
    // Phrases wait here while one is being handled (a handler may open a screen whose
    // start-up shows a modal box); each is handled to its end, in order.
    QQueue<QString> m_pending;
    bool m_delivering = false;
};

} // namespace speech
