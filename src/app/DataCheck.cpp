// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataCheck.h"

#include "AppLog.h"
#include "core/DataFile.h"
#include "core/MessageSink.h"
#include "scenes/PictureFile.h"
#include "scenes/PictureIndex.h"
#include "scenes/Scenes.h"
#include "speech/ScreenSpeech.h"
#include "speech/SpeechError.h"
#include "speech/SpeechService.h"
#include "speech/kws/KeywordDecoder.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/kws/PinyinTable.h"
#include "speech/kws/SegmentTranscriber.h"
#include "ui/BrushFace.h"
#include "ui/Design.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct SpeechScreen
{
    QString name;    // as the parent knows it
    int position;    // in the name order of the command sets
    QStringList words;
};

// A scene as a parent knows it: by the menu word that opens it.
QString sceneName(const QString &screen)
{
    for (const design::Command &c : design::builtInScreen(u":/designs/MainMenu.json"_s).commands) {
        if (c.action == u"open" && c.screen == screen)
            return u"“%1”画面"_s.arg(c.word);
    }
    return screen;
}

QList<SpeechScreen> speechScreens()
{
    QList<SpeechScreen> out;
    SpeechScreen menu{u"主菜单"_s, 0, {}};
    for (const design::Command &c : design::builtInScreen(u":/designs/MainMenu.json"_s).commands)
        menu.words << c.word;
    out << menu;
    for (const scenes::Scene &scene : scenes::all()) {
        SpeechScreen s{sceneName(scene.design.name), scene.commandSetPosition, {}};
        for (const design::Command &c : scene.design.commands)
            s.words << c.word;
        for (const scenes::ItemRow &item : scene.items)
            s.words << item.spoken;
        out << s;
    }
    return out;
}

// A line number at the end of a reader's reason, "(line 7)".
int lineOf(const QString &problem)
{
    static const QRegularExpression line(uR"(\(line (\d+)\)$)"_s);
    const QRegularExpressionMatch m = line.match(problem);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The line of a text in a file's bytes, counted from 1; 0 when it is not there.
int lineOfText(const QByteArray &bytes, const QString &text)
{
    const qsizetype at = text.isEmpty() ? -1 : bytes.indexOf(text.toUtf8());
    return at < 0 ? 0 : int(bytes.left(at).count('\n')) + 1;
}

// Every name of a folder, unsorted and unstatted.
QSet<QString> namesIn(const QString &folder)
{
    QSet<QString> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.insert(it.fileName());
    }
    return names;
}

// ---- the picture index, line by line ----

struct IndexLine
{
    enum class Kind { Blank, Comment, Entry, Other };
    Kind kind = Kind::Blank;
    qsizetype start = 0; // in the text
    qsizetype end = 0;   // of the line, without its line break
};

struct IndexEntry
{
    int line = 0;      // counted from 1
    QString numberText;
    QString words;     // what stands after the "." up to the "]"
    QString folder;    // the folder under 999 the game goes to
};

struct ParsedIndex
{
    QString path;
    QString text;
    QList<IndexLine> lines;
    QList<IndexEntry> entries;
    QHash<qsizetype, qsizetype> entryOfLine; // line index -> entry index
    QList<DataProblem> problems;
};

// The line of a position, by halving the line starts.
qsizetype lineIndexAt(const ParsedIndex &index, qsizetype position)
{
    const auto it = std::upper_bound(index.lines.cbegin(), index.lines.cend(), position,
                                     [](qsizetype p, const IndexLine &l) { return p < l.start; });
    return std::max<qsizetype>(0, (it - index.lines.cbegin()) - 1);
}

bool beginsWithNumber(const QString &numberText)
{
    QString s = numberText;
    s.remove(u' ').remove(u'\t');
    if (s.startsWith(u"&H"_s, Qt::CaseInsensitive) || s.startsWith(u"&O"_s, Qt::CaseInsensitive))
        return s.size() > 2;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    if (i < s.size() && s.at(i) == u'.')
        ++i;
    return i < s.size() && s.at(i).unicode() < 128 && s.at(i).isDigit();
}

ParsedIndex parseIndex(const ProgramFolder &folder)
{
    ParsedIndex index;
    index.path = folder.file(u"pictext.ini"_s);
    const scenes::PictureIndex::Text read = scenes::PictureIndex::read(index.path);
    index.text = read.text;
    if (!read.problem.isEmpty()) {
        qCInfo(lcGame, "%s", qUtf8Printable(read.problem));
        index.problems << DataProblem{index.path, 0, read.problem, u"index"_s};
        if (read.text.isEmpty())
            return index;
    }
    const QString &text = index.text;
    QHash<QString, int> firstEntryOfWords;
    int number = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        ++number;
        IndexLine line;
        line.start = start;
        line.end = end;
        const QStringView content = QStringView(text).mid(start, end - start).trimmed();
        if (content.isEmpty()) {
            line.kind = IndexLine::Kind::Blank;
        } else if (content.startsWith(u';') || content.startsWith(u'#') || content.startsWith(u"//")) {
            line.kind = IndexLine::Kind::Comment;
        } else if (content.startsWith(u'[')) {
            line.kind = IndexLine::Kind::Entry;
            const qsizetype dot = content.indexOf(u'.');
            const qsizetype close = content.lastIndexOf(u']');
            IndexEntry entry;
            entry.line = number;
            if (dot < 0) {
                index.problems << DataProblem{index.path, number,
                                              u"条目“%1”的编号后面没有“.”：要写成 [编号.词语]，比如 [4.黑熊]"_s.arg(content.left(40)),
                                              u"index:%1"_s.arg(number)};
            } else {
                entry.numberText = content.mid(1, dot - 1).toString();
                entry.words = content.mid(dot + 1, (close > dot ? close : content.size()) - dot - 1).trimmed().toString();
                entry.folder = scenes::PictureIndex::folderName(scenes::PictureIndex::valueOfText(entry.numberText));
                if (!beginsWithNumber(entry.numberText)) {
                    index.problems << DataProblem{index.path, number,
                                                  u"条目“%1”的编号“%2”不是数字：游戏会到 999/0 找它的图片"_s.arg(content.left(40), entry.numberText),
                                                  u"index:%1"_s.arg(number)};
                } else if (close < 0) {
                    index.problems << DataProblem{index.path, number,
                                                  u"条目“%1”少了结尾的“]”"_s.arg(content.left(40)), u"index:%1"_s.arg(number)};
                }
                if (!entry.words.isEmpty()) {
                    const auto first = firstEntryOfWords.constFind(entry.words);
                    if (first != firstEntryOfWords.cend()) {
                        index.problems << DataProblem{
                            index.path, number,
                            u"“%1”有两个条目（第 %2 行和%3）：游戏只用前一个，孩子看到的是 999/%4 的图片"_s.arg(entry.words)
                                .arg(*first).arg(u"第 %1 行"_s.arg(number), index.entries.at(index.entryOfLine.value(*first - 1)).folder),
                            u"twice:"_s + entry.words};
                    } else {
                        firstEntryOfWords.insert(entry.words, number);
                    }
                }
                index.entryOfLine.insert(index.lines.size(), index.entries.size());
                index.entries << entry;
            }
        } else {
            line.kind = IndexLine::Kind::Other;
            index.problems << DataProblem{
                index.path, number,
                u"“%1”既不是条目也不是注释：条目要写成 [编号.词语]，比如 [4.黑熊]；注释以“;”开头"_s.arg(content.left(40)),
                u"index:%1"_s.arg(number)};
        }
        index.lines << line;
        start = end + 1;
    }
    return index;
}

// Where an entry's pictures are fixed: the parent's folder when the entry is the parent's
// (the index is theirs) or its picture folder is.
QString entryFolder(const ProgramFolder &folder, const QString &indexPath, const QSet<QString> &userFolders,
                    const QString &name)
{
    const bool users = !folder.userPath().isEmpty()
        && (indexPath.startsWith(folder.userPath() + u'/') || userFolders.contains(name));
    return (users ? folder.userPath() : folder.path()) + u"/999/"_s + name;
}

// The pictures of an entry, judged by the game's own reader.
class PictureCheck
{
public:
    PictureCheck(const ProgramFolder &folder, const QString &indexPath)
        : m_folder(folder), m_indexPath(indexPath), m_userFolders(folder.userPath().isEmpty() ? QSet<QString>()
                                                                                              : namesIn(folder.userPath() + u"/999"_s)),
          m_programFolders(namesIn(folder.path() + u"/999"_s))
    {
    }

    // One problem for the whole entry, or none.
    std::optional<DataProblem> check(const QString &name, const QString &about, bool decode = true)
    {
        const QStringList places = placesOf(name);
        QList<int> missing;
        // The pictures refused, by their reason: nine of one kind make one sentence.
        QStringList reasons;
        QHash<QString, QList<int>> refused;
        for (int k = 1; k <= 9; ++k) {
            const QString path = find(places, QString::number(k));
            if (path.isEmpty()) {
                missing << k;
                continue;
            }
            if (!decode)
                continue;
            const scenes::PictureFile::Picture picture = scenes::PictureFile::read(path);
            if (!picture.problem.isEmpty()) {
                qCInfo(lcGame, "%s", qUtf8Printable(picture.problem));
                // The reader's reason is the parent's already (the system's words went to the
                // log); a reason that names a format is no English to take out.
                const QString why = picture.reason.isEmpty() ? u"不是能读的图片"_s : picture.reason;
                if (!refused.contains(why))
                    reasons << why;
                refused[why] << k;
            }
        }
        if (missing.isEmpty() && reasons.isEmpty())
            return std::nullopt;
        QStringList parts;
        if (missing.size() == 9)
            parts << u"没有图片（要 1.gif 到 9.gif，也可以是 .png 或 .jpg）"_s;
        else if (!missing.isEmpty())
            parts << u"缺第 %1 张图片"_s.arg(datacheck::numberRanges(missing));
        for (const QString &why : std::as_const(reasons))
            parts << u"第 %1 张图片无法显示：%2"_s.arg(datacheck::numberRanges(refused.value(why)), why);
        return DataProblem{folderOf(name), 0, parts.join(u"；"_s) + about, u"999/"_s + name};
    }

    QString folderOf(const QString &name) const { return entryFolder(m_folder, m_indexPath, m_userFolders, name); }

private:
    QStringList placesOf(const QString &name)
    {
        QStringList places;
        if (m_userFolders.contains(name))
            places << m_folder.userPath() + u"/999/"_s + name;
        if (m_programFolders.contains(name))
            places << m_folder.path() + u"/999/"_s + name;
        return places;
    }

    // As the game looks: the user's folder first, and in each GIF, PNG, JPEG.
    QString find(const QStringList &places, const QString &stem)
    {
        for (const QString &place : places) {
            auto it = m_listed.constFind(place);
            if (it == m_listed.cend())
                it = m_listed.insert(place, namesIn(place));
            for (const QString &extension : {u".gif"_s, u".png"_s, u".jpg"_s, u".jpeg"_s}) {
                const QString file = stem + extension;
                if (it->contains(file))
                    return place + u'/' + file;
            }
        }
        return QString();
    }

    const ProgramFolder &m_folder;
    QString m_indexPath;
    QSet<QString> m_userFolders;
    QSet<QString> m_programFolders;
    QHash<QString, QSet<QString>> m_listed;
};

} // namespace

namespace datacheck {

QString numberRanges(const QList<int> &numbers)
{
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        parts << (j == i ? QString::number(numbers.at(i))
                         : j == i + 1 ? QString::number(numbers.at(i)) + u"、"_s + QString::number(numbers.at(j))
                                      : QString::number(numbers.at(i)) + u"–"_s + QString::number(numbers.at(j)));
        i = j + 1;
    }
    return parts.join(u"、"_s);
}

QString whyNotCheckable(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return u"文件夹 %1 不存在"_s.arg(folder);
    if (!info.isDir())
        return u"%1 不是文件夹"_s.arg(folder);
    if (!info.isReadable() || !info.isExecutable())
        return u"文件夹 %1 没有读取权限"_s.arg(folder);
    return QString();
}

QList<DataProblem> checkIndex(const ProgramFolder &folder, const IndexScope &scope)
{
    ParsedIndex index = parseIndex(folder);
    const bool parentsIndex = !folder.userPath().isEmpty() && index.path.startsWith(folder.userPath() + u'/');
    const bool indexCounts = !scope.parentsOnly || parentsIndex;
    QList<DataProblem> problems;
    if (indexCounts)
        problems = index.problems;
    if (index.text.isEmpty() && !index.problems.isEmpty())
        return problems;

    // Every word of the scenes: found first in its own entry, or the child sees another's.
    QSet<qsizetype> usedEntries;
    QHash<QString, qsizetype> ownEntry;
    for (qsizetype i = 0; i < index.entries.size(); ++i) {
        if (!ownEntry.contains(index.entries.at(i).words))
            ownEntry.insert(index.entries.at(i).words, i);
    }
    QHash<qsizetype, QString> wordsOfEntry; // for the lines of the entries' problems
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &item : scene.items) {
            const QString &word = item.lookedUp;
            const QString said = u"（孩子在%1说“%2”时）"_s.arg(sceneName(scene.design.name), item.spoken);
            const qsizetype p = index.text.indexOf(word);
            if (p < 0) {
                if (indexCounts)
                    problems << DataProblem{index.path, 0, u"图片索引里没有“%1”%2：要加一个条目，比如 [编号.%1]"_s.arg(word, said),
                                        u"word:"_s + word};
                continue;
            }
            const qsizetype lineIndex = lineIndexAt(index, p);
            const int lineNumber = int(lineIndex) + 1;
            const qsizetype bracket = index.text.lastIndexOf(u'[', p);
            const qsizetype entryIndex = bracket < 0 ? -1 : index.entryOfLine.value(lineIndexAt(index, bracket), -1);
            const auto own = ownEntry.constFind(word);
            const bool inOwn = entryIndex >= 0 && own != ownEntry.cend() && *own == entryIndex;
            const bool onEntryLine = index.lines.at(lineIndex).kind == IndexLine::Kind::Entry;
            if (inOwn || (onEntryLine && own == ownEntry.cend())) {
                if (entryIndex >= 0) {
                    usedEntries.insert(entryIndex);
                    wordsOfEntry.insert(entryIndex, word);
                }
                continue;
            }
            const QString shown = entryIndex < 0 ? u"看不到图片"_s
                                                 : u"看到的是 999/%1 的图片（第 %2 行的条目）"_s.arg(index.entries.at(entryIndex).folder)
                                                       .arg(index.entries.at(entryIndex).line);
            const QString ownLine = own == ownEntry.cend() ? QString()
                                                           : u"，在它自己的条目（第 %1 行）前面"_s.arg(index.entries.at(*own).line);
            if (indexCounts)
                problems << DataProblem{index.path, lineNumber,
                                    u"“%1”最先出现在这一行%2：游戏只找第一个，孩子说“%3”时%4"_s.arg(word, ownLine, item.spoken, shown),
                                    u"word:"_s + word};
            if (entryIndex >= 0)
                usedEntries.insert(entryIndex);
        }
    }

    // Every entry leads to nine pictures: one line per entry, at its picture folder.
    PictureCheck pictures(folder, index.path);
    QSet<QString> checked;
    for (qsizetype i = 0; i < index.entries.size(); ++i) {
        const IndexEntry &entry = index.entries.at(i);
        if ((!scope.allEntries && !usedEntries.contains(i)) || checked.contains(entry.folder))
            continue;
        checked.insert(entry.folder);
        const bool named = scope.decoded.contains(entry.folder);
        if (scope.parentsOnly && !named
            && (folder.userPath().isEmpty() || !pictures.folderOf(entry.folder).startsWith(folder.userPath() + u'/')))
            continue;
        const QString about = u"（pictext.ini 第 %1 行的“%2”）"_s.arg(entry.line).arg(entry.words.left(20));
        if (const std::optional<DataProblem> p = pictures.check(entry.folder, about, scope.decode || named))
            problems << *p;
    }
    return problems;
}

QList<DataProblem> checkUnusedCommandSets(const ProgramFolder &folder)
{
    QList<DataProblem> problems;
    const speech::CommandSetList list = speech::CommandSetList::of(folder);
    for (const QString &unused : list.unused) {
        // A second set of one name, in other letters: the first was taken in its place.
        const QString name = QFileInfo(unused).completeBaseName();
        const auto sameName = [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; };
        const qsizetype same = std::find_if(list.names.cbegin(), list.names.cend(), sameName) - list.names.cbegin();
        if (same < list.names.size()) {
            problems << DataProblem{unused, 0,
                                    u"这个命令集没有用上：%1 只能有一个，用的是 %2（名字只差大小写的只用一个）"_s
                                        .arg(list.names.at(same), QFileInfo(list.files.at(same)).fileName()),
                                    u"set:"_s + unused};
            continue;
        }
        problems << DataProblem{unused, 0,
                                u"这个命令集没有用上：程序里没有同名的命令集可以换掉（有 %1）。要换掉哪一个，就用它的名字"_s
                                    .arg(list.names.join(u"、"_s)),
                                u"set:"_s + unused};
    }
    return problems;
}

QList<DataProblem> checkCommandSets(const ProgramFolder &folder)
{
    QList<DataProblem> problems;
    const speech::CommandSetList list = speech::CommandSetList::of(folder);
    // The readings as the spotter takes them: the game's own table and model sounds.
    std::shared_ptr<const speech::PinyinTable> table;
    try {
        table = speech::PinyinTable::load(folder.programFile(u"models/pinyin-zh.txt"_s));
    } catch (const speech::SpeechError &) {
        // The keyword list names the words that cannot be said without it.
    }
    const QSet<QString> sounds = speech::readModelTokens(folder.programFile(u"models/kws-zh/tokens.txt"_s));

    speech::SpeechService service;
    for (const SpeechScreen &screen : speechScreens()) {
        if (screen.position >= list.files.size()) {
            problems << DataProblem{folder.path(), 0,
                                    u"只有 %1 个命令集（*.xml）：%2是第 %3 个，没有它的命令集，只能用鼠标玩"_s
                                        .arg(list.files.size()).arg(screen.name).arg(screen.position + 1),
                                    u"set-missing:"_s + QString::number(screen.position)};
            continue;
        }
        const QString path = list.files.at(screen.position);
        std::unique_ptr<speech::SpeechContext> context(service.createContext(nullptr));
        const Result<> loaded = context->loadCommandSet(path);
        if (!loaded) {
            qCInfo(lcGame, "%s: %s", qUtf8Printable(path), qUtf8Printable(loaded.problem()));
            problems << DataProblem{path, lineOf(loaded.problem()),
                                    u"%1的命令集不能用：它不是游戏能读的 XML 命令集（详情在日志里）"_s.arg(screen.name),
                                    u"set:"_s + path};
            continue;
        }
        context->setActive(true);
        const QList<speech::PhraseEntry> phrases = context->livePhrases();
        QSet<QString> heard;
        for (const speech::PhraseEntry &p : phrases)
            heard.insert(p.text);
        for (const QString &word : screen.words) {
            if (!heard.contains(word))
                problems << DataProblem{path, 0, u"没有“%1”：孩子在%2说这个词时游戏听不到"_s.arg(word, screen.name),
                                        u"set:"_s + path};
        }
        const speech::KeywordList keywords = speech::KeywordList::build(phrases, table.get(), sounds, {});
        const QByteArray bytes = DataFile::read(path, 16 * 1024 * 1024).bytes;
        for (qsizetype i = 0; i < keywords.problems().size(); ++i) {
            const QString word = keywords.unpronounceable().value(i);
            QString reading;
            for (const speech::PhraseEntry &p : phrases) {
                if (p.text == word)
                    reading = p.pronunciation;
            }
            problems << DataProblem{path, lineOfText(bytes, reading.isEmpty() ? word : reading), keywords.problems().at(i),
                                    u"set:"_s + path};
        }
        context->setActive(false);
    }
    return problems;
}

QList<DataProblem> checkSpeechModel(const ProgramFolder &folder)
{
    // Loaded as the game loads it, with the same checks of its files on the way.
    const speech::KeywordSpotterConfig config = speech::KeywordSpotterConfig::inFolder(folder.path());
    try {
        speech::SpotterModel::load(speech::SpotterFiles{config.library, config.modelDir}, config.settings);
    } catch (const speech::SpeechError &e) {
        qCInfo(lcGame, "%s", qUtf8Printable(e.message()));
        return {DataProblem{config.modelDir, 0, u"语音识别模型没能载入，游戏听不到孩子说话，只能用鼠标玩（详情在日志里）"_s,
                            u"model"_s}};
    }
    // The second way of hearing, with its voice-activity model, as the game loads it: tried
    // in a child process when it is not the build's own copy.
    if (config.settings.transcript.enabled) {
        try {
            speech::TranscriberModel::load(speech::TranscriberFiles{config.library, config.modelDir, config.vadModel},
                                           config.settings.transcript);
        } catch (const speech::SpeechError &e) {
            qCInfo(lcGame, "%s", qUtf8Printable(e.message()));
            return {DataProblem{config.vadModel, 0,
                                u"第二种听法的语音活动模型没能载入，游戏只用关键词识别来听（详情在日志里）"_s, u"model/vad"_s}};
        }
    }
    return {};
}

QList<DataProblem> checkFont(const ProgramFolder &folder)
{
    const QString path = folder.file(QString::fromLatin1(brushface::FileName));
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Without a display the face cannot be tried; the file itself still can.
        const DataFile::Contents file = DataFile::read(path, brushface::MaxBytes);
        if (!file.ok())
            return {DataProblem{path, 0, u"毛笔字体不能用（%1），大字改用楷体"_s.arg(file.plainReason), u"font"_s}};
        return {};
    }
    if (const Result<> face = brushface::load(path); !face) {
        QString text = face.problem();
        text.replace(u"毛笔字体 "_s + path + u' ', u"毛笔字体"_s); // the path leads the line
        return {DataProblem{path, 0, text, u"font"_s}};
    }
    return {};
}

} // namespace datacheck

QList<DataProblem> findDataProblems(const ProgramFolder &folder)
{
    QList<DataProblem> problems = datacheck::checkCommandSets(folder);
    problems += datacheck::checkUnusedCommandSets(folder);
    problems += datacheck::checkSpeechModel(folder);
    problems += datacheck::checkFont(folder);
    problems += datacheck::checkIndex(folder);
    return problems;
}

QString problemLine(const DataProblem &p)
{
    return p.file + (p.line > 0 ? u":"_s + QString::number(p.line) : QString()) + u": "_s + p.text;
}

int checkData(const QString &folder)
{
    QTextStream out(stdout);
    // A FOLDER named must be there; the parent's own folder need not be, but when something
    // stands under its name, it must be a folder that can be read.
    const QString own = folder.isEmpty() ? ProgramFolder::userFolder() : folder;
    if (!folder.isEmpty() || QFileInfo(own).exists() || QFileInfo(own).isSymLink()) {
        if (const QString why = datacheck::whyNotCheckable(own); !why.isEmpty()) {
            QTextStream(stderr) << u"无法检查 Cannot check: "_s << why << Qt::endl;
            return 2;
        }
    }
    const ProgramFolder data = folder.isEmpty() ? ProgramFolder::ofExecutable()
                                                : ProgramFolder(QCoreApplication::applicationDirPath(), QFileInfo(folder).absoluteFilePath());
    out << u"检查 Checking: "_s << data.path() << u" + "_s << data.userPath()
        << (QFileInfo::exists(data.userPath()) ? QString() : u"（还没有这个文件夹 not there yet）"_s) << Qt::endl;
    const QList<DataProblem> problems = findDataProblems(data);
    for (const DataProblem &p : problems)
        out << problemLine(p) << u'\n';
    if (problems.isEmpty())
        out << u"一切正常 All is well."_s << Qt::endl;
    else
        out << u"发现 %1 个问题 %1 problem(s) found."_s.arg(problems.size()) << Qt::endl;
    return problems.isEmpty() ? 0 : 1;
}
