#include "ScreenSpeech.h"

#include "SpeechError.h"
#include "core/MessageSink.h"

#include <QDir>
#include <QFileInfo>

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

namespace {

// The file name as it stands in the folder. The list shows names as found, and the
// command set is loaded again by its listed name plus ".xml"; where the extension was
// written in capitals that path would miss on a case-sensitive file system.
QString existingPath(const QString &folder, const QString &name)
{
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + e;
    }
    return exact;
}

} // namespace

ScreenSpeech::ScreenSpeech(SpeechService &service, MessageSink &messages, QObject *parent)
    : QObject(parent), m_service(service), m_messages(messages)
{
}

void ScreenSpeech::fillCommandSetList(const QString &folder, int position)
{
    m_folder = folder;
    QStringList names;
    // Every command set counts in the name order, also one that cannot be read: it fails
    // when its screen loads it, and the screens after it keep their own.
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString &name : entries) {
        if (name.endsWith(u".xml"_s, Qt::CaseInsensitive))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    File1 = names;
    List2.clear();
    for (const QString &name : std::as_const(File1))
        List2 << name.left(name.size() - 4);
    List2ListIndex = position < List2.size() ? position : -1;
}

void ScreenSpeech::setUp(const std::function<void(RecoContext *)> &connectHandler)
{
    try {
        RC = m_service.createContext(this);
        connectHandler(RC);
        SREngines.clear();
        for (const RecognizerToken &token : RC->GetRecognizers(QString(), QString()))
            SREngines << token.GetDescription(0);
        // Selecting the first entry fails on an empty list.
        if (SREngines.isEmpty())
            throw SpeechError(u"no recogniser is installed"_s);
        InitializeGrammar();
        AddEventInterests(SRERecognition);
        AddEventInterests(SREFalseRecognition);
        ActivateCommandSet();
    } catch (const SpeechError &) {
        m_messages.show(messages::missingEngine(), QString(), MessageSink::Icon::Critical);
    }
}

void ScreenSpeech::InitializeGrammar()
{
    m_grammar = RC->CreateGrammar(1);
    m_grammar->DictationLoad(QString(), LoadOption::SLOStatic);
    m_grammar->DictationSetState(RuleState::SGDSInactive);
}

void ScreenSpeech::AddEventInterests(int mask)
{
    RC->setEventInterests(RC->EventInterests() | mask);
}

void ScreenSpeech::ActivateCommandSet()
{
    const QString engine = SREngines.value(0).toLower();
    if (!engine.contains(u"chinese"_s) && !engine.contains(u"中文"_s)) {
        m_messages.show(messages::notChinese(), messages::title(), MessageSink::Icon::None);
        return;
    }
    if (List2ListIndex < 0) {
        m_messages.show(messages::noCommandSet(), messages::title(), MessageSink::Icon::None);
        return;
    }
    try {
        m_grammar->CmdLoadFromFile(existingPath(m_folder, List2.at(List2ListIndex) + u".xml"_s),
                                   LoadOption::SLODynamic);
        m_grammar->CmdSetRuleIdState(0, RuleState::SGDSInactive);
        m_grammar->CmdSetRuleIdState(0, RuleState::SGDSActive);
        m_listening = true;
    } catch (const SpeechError &e) {
        qWarning("Command set not loaded: %s", qUtf8Printable(e.message()));
        m_messages.show(messages::general(), QString(), MessageSink::Icon::None);
    }
}

void ScreenSpeech::shutDown()
{
    if (!m_grammar)
        return;
    try {
        m_grammar->CmdSetRuleIdState(0, RuleState::SGDSInactive);
    } catch (const SpeechError &) {
        // Nothing was loaded, so nothing is being heard.
    }
    m_listening = false;
}

} // namespace speech
