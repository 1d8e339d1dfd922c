// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SpeechService.h"

#include "core/ProgramFolder.h"

#include <QObject>
#include <QStringList>

class MessageSink;

namespace speech {

// The command sets in name order, which gives each speech screen its own by position: the
// program folder's *.xml files (letter case ignored in the order), each replaced by the
// user's file of the same name, letter case ignored. A user's set of any other name takes no
// place in the order, or it would shift every screen after it; it is listed as unused.
struct CommandSetList
{
    QStringList names;  // less ".xml", in name order
    QStringList files;  // where each is read from
    QStringList unused; // the user's sets that replace none
    static CommandSetList of(const ProgramFolder &folder);
};

// The speech side of a speech-enabled screen: the list of command sets in the program
// folder, the screen's context on the shared recogniser with the command set at the screen's
// position in that list, and the fixed messages when something is missing. The main menu and
// the three scenes each own one; they differ only in their position.
class ScreenSpeech : public QObject
{
    Q_OBJECT
public:
    ScreenSpeech(SpeechService &service, MessageSink &messages, int commandSetPosition,
                 QObject *parent = nullptr);

    // Lists the command sets (CommandSetList) and picks the one at the screen's position. Every entry keeps its place, whatever it is: one that
    // cannot be read fails for its own screen only. With fewer entries than that, none is
    // picked: the screen still opens, and setUp() says "请选择一个语音命令集!".
    void fillCommandSetList(const ProgramFolder &folder);

    // Makes the screen's context and switches its command set on. Each failure ends in one
    // message box; the screen then works by mouse.
    void setUp();
    // Switches the command set off, if one was loaded.
    void shutDown();

    // The command sets by name (less ".xml"), in name order; the one the screen listens with.
    const QStringList &commandSets() const { return m_list.names; }
    QString selectedCommandSet() const { return m_list.names.value(m_position); }
    // The user's sets that replace none of the program's.
    const QStringList &unusedCommandSets() const { return m_list.unused; }
    // Where the screen's command set is read from; empty when there is none for it.
    QString selectedFile() const;
    // The recognisers, as the service lists them; the first one is the one asked.
    const QStringList &recognizers() const { return m_recognizers; }
    bool isListening() const { return m_context && m_context->isActive(); }

Q_SIGNALS:
    // A phrase of the screen's command set was heard.
    void recognized(const QString &text);

private:
    void InitializeGrammar();
    void ActivateCommandSet();

    SpeechService &m_service;
    MessageSink &m_messages;
    const int m_position;
    CommandSetList m_list;
    QStringList m_recognizers;
    SpeechContext *m_context = nullptr;
};

// The fixed messages of the speech set-up.
namespace messages {
QString missingEngine();
QString notChinese();
QString noCommandSet();
QString general();
QString title();
} // namespace messages

} // namespace speech
