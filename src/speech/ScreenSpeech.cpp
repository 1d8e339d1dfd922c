// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenSpeech.h"

#include "SpeechLog.h"
#include "core/MessageSink.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace speech {

namespace messages {
// Where parents find the speech model the game listens with.
static const auto modelAddress = u"https://github.com/k2-fsa/sherpa-onnx/releases/tag/kws-models"_s;

QString missingEngine()
{
    return u"没有安装语音识别引擎！ 请安装微软的语音识别引擎！下载地址是："_s + u"\r\n"_s + modelAddress;
}
QString notChinese() { return u"必须使用中文识别引擎，请修改成中文识别引擎！"_s; }
QString noCommandSet() { return u"请选择一个语音命令集!"_s; }
QString general()
{
    return u"出现错误，可能是以下一种原因造成：１．无效的语音词汇文件！２．没有安装语音识别引擎！３．没有安装中文语音包！详细的下载安装方法请看帮助！"_s;
}
QString title() { return u"提示"_s; }
} // namespace messages

ScreenSpeech::ScreenSpeech(SpeechService &service, MessageSink &messages, int commandSetPosition, QObject *parent)
    : QObject(parent), m_service(service), m_messages(messages), m_position(commandSetPosition)
{
}

namespace {

constexpr qsizetype MostUnusedLogged = 5;

QStringList commandSetNames(QStringList names)
{
    names.removeIf([](const QString &name) { return !name.endsWith(u".xml"_s, Qt::CaseInsensitive); });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

} // namespace

CommandSetList CommandSetList::of(const ProgramFolder &folder)
{
    CommandSetList list;
    // Every entry named *.xml counts, whatever it is (a folder, a link to nowhere, a pipe): it
    // fails when its own screen loads it, and the screens after it keep their own sets.
    const QStringList programNames = commandSetNames(folder.programEntries());
    const QStringList userNames = commandSetNames(folder.userEntries());
    if (programNames.isEmpty()) {
        // A program folder without sets of its own (a test's): the user's stand in its place.
        for (const QString &name : userNames) {
            list.names << name.chopped(4);
            list.files << folder.userPath() + u'/' + name;
        }
        return list;
    }
    // The user's set of a name replaces the program's of that name, letter case ignored; one
    // of another name takes no place, or it would shift every screen after it.
    // Of two that differ in case only (1_main.xml and 1_MAIN.XML), the one of the very same
    // name is taken, else the first; the other is named as unused, not dropped unsaid.
    QHash<QString, QStringList> userByFolded;
    for (const QString &name : userNames)
        userByFolded[name.toCaseFolded()] << name;
    QSet<QString> taken;
    for (const QString &name : programNames) {
        list.names << name.chopped(4);
        const QStringList own = userByFolded.value(name.toCaseFolded());
        const QString chosen = own.contains(name) ? name : own.value(0);
        if (!chosen.isEmpty())
            taken.insert(chosen);
        list.files << (chosen.isEmpty() ? folder.path() + u'/' + name : folder.userPath() + u'/' + chosen);
    }
    for (const QString &name : userNames) {
        if (!taken.contains(name))
            list.unused << folder.userPath() + u'/' + name;
    }
    return list;
}

void ScreenSpeech::fillCommandSetList(const ProgramFolder &folder)
{
    m_list = CommandSetList::of(folder);
    // Every screen lists them again: a folder of thousands would flood the log each time.
    for (const QString &unused : m_list.unused.first(std::min<qsizetype>(m_list.unused.size(), MostUnusedLogged)))
        qCInfo(lcSpeech, "%s replaces no command set of the program folder: not used", qUtf8Printable(unused));
    if (m_list.unused.size() > MostUnusedLogged)
        qCInfo(lcSpeech, "%lld more command sets of the user's folder replace none: not used",
               qlonglong(m_list.unused.size() - MostUnusedLogged));
    if (m_position >= m_list.names.size()) {
        qCInfo(lcSpeech, "%lld command set(s) in %s: none for the screen at position %d",
               qlonglong(m_list.names.size()), qUtf8Printable(folder.path()), m_position);
    }
}

QString ScreenSpeech::selectedFile() const
{
    return m_list.files.value(m_position);
}

void ScreenSpeech::setUp()
{
    m_recognizers = m_service.recognizerDescriptions();
    if (m_recognizers.isEmpty()) {
        m_messages.show(messages::missingEngine(), QString(), MessageSink::Icon::Critical);
        return;
    }
    InitializeGrammar();
    ActivateCommandSet();
}

void ScreenSpeech::InitializeGrammar()
{
    delete m_context;
    m_context = m_service.createContext(this);
    connect(m_context, &SpeechContext::recognized, this, &ScreenSpeech::recognized);
}

void ScreenSpeech::ActivateCommandSet()
{
    // Only the first recogniser listed is asked, as the screens always did.
    const QString engine = m_recognizers.value(0).toLower();
    if (!engine.contains(u"chinese"_s) && !engine.contains(u"中文"_s)) {
        m_messages.show(messages::notChinese(), messages::title(), MessageSink::Icon::None);
        return;
    }
    if (m_position >= m_list.names.size()) {
        m_messages.show(messages::noCommandSet(), messages::title(), MessageSink::Icon::None);
        return;
    }
    const QString path = selectedFile();
    const Result<> loaded = m_context->loadCommandSet(path);
    if (!loaded) {
        qCWarning(lcSpeech, "command set %s not loaded: %s", qUtf8Printable(path), qUtf8Printable(loaded.problem()));
        m_messages.show(messages::general(), QString(), MessageSink::Icon::None);
        return;
    }
    m_context->setActive(true);
    if (!m_context->isActive()) {
        qCWarning(lcSpeech, "command set %s has no words to listen for", qUtf8Printable(path));
        m_messages.show(messages::general(), QString(), MessageSink::Icon::None);
        return;
    }
    qCDebug(lcSpeech, "listening with %s", qUtf8Printable(path));
}

void ScreenSpeech::shutDown()
{
    if (m_context)
        m_context->setActive(false);
}

} // namespace speech
