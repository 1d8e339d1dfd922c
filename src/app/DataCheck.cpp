// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataCheck.h"

#include "core/MessageSink.h"
#include "scenes/PictureFile.h"
#include "scenes/PictureIndex.h"
#include "scenes/Scenes.h"
#include "speech/ScreenSpeech.h"
#include "speech/SpeechService.h"
#include "ui/Design.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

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

// The line of the text at a position, counted from 1.
int lineAt(const QString &text, qsizetype position)
{
    return int(QStringView(text).left(position).count(u'\n')) + 1;
}

// A line number at the end of a reader's reason, "(line 7)".
int lineOf(const QString &problem)
{
    static const QRegularExpression line(uR"(\(line (\d+)\)$)"_s);
    const QRegularExpressionMatch m = line.match(problem);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void checkCommandSets(const ProgramFolder &folder, QList<DataProblem> &problems)
{
    speech::SpeechService service;
    for (const SpeechScreen &screen : speechScreens()) {
        // The same list the screen makes; it shows no message here.
        class Silent : public MessageSink
        {
        public:
            void show(const QString &, const QString &, Icon) override {}
        } silent;
        speech::ScreenSpeech list(service, silent, screen.position);
        list.fillCommandSetList(folder);
        if (screen.position >= list.commandSets().size()) {
            problems << DataProblem{folder.file(QString()), 0,
                                    u"只有 %1 个命令集（*.xml）：%2 是第 %3 个，没有它的命令集，只能用鼠标玩"_s
                                        .arg(list.commandSets().size()).arg(screen.name).arg(screen.position + 1)};
            continue;
        }
        const QString path = list.selectedFile();
        speech::SpeechContext *context = service.createContext(&service);
        const Result<> loaded = context->loadCommandSet(path);
        if (!loaded) {
            problems << DataProblem{path, lineOf(loaded.problem()), u"%1 的命令集不能用：%2"_s.arg(screen.name, loaded.problem())};
            continue;
        }
        context->setActive(true);
        QStringList heard;
        for (const speech::PhraseEntry &p : context->livePhrases())
            heard << p.text;
        for (const QString &word : screen.words) {
            if (!heard.contains(word))
                problems << DataProblem{path, 0, u"没有“%1”：孩子在 %2 说这个词时游戏听不到"_s.arg(word, screen.name)};
        }
        delete context;
    }
}

void checkPictures(const ProgramFolder &folder, const QString &number, int line, QList<DataProblem> &problems)
{
    for (int k = 1; k <= 9; ++k) {
        const QString name = u"999/"_s + number + u'/' + QString::number(k);
        const QString path = folder.firstOf({name + u".gif"_s, name + u".png"_s, name + u".jpg"_s, name + u".jpeg"_s});
        const scenes::PictureFile::Picture picture = scenes::PictureFile::read(path);
        if (!picture.problem.isEmpty())
            problems << DataProblem{path, 0, u"%1（pictext.ini 第 %2 行的条目要的第 %3 张图片）"_s.arg(picture.problem).arg(line).arg(k)};
    }
}

void checkIndex(const ProgramFolder &folder, QList<DataProblem> &problems)
{
    const QString path = folder.file(u"pictext.ini"_s);
    const scenes::PictureIndex::Text index = scenes::PictureIndex::read(path);
    if (!index.problem.isEmpty()) {
        problems << DataProblem{path, 0, index.problem};
        if (index.text.isEmpty())
            return;
    }
    // Every entry leads to nine pictures.
    QStringList checked;
    for (qsizetype b = index.text.indexOf(u'['); b >= 0; b = index.text.indexOf(u'[', b + 1)) {
        const qsizetype d = index.text.indexOf(u'.', b);
        if (d < 0)
            break;
        const QString number = scenes::PictureIndex::folderName(scenes::PictureIndex::valueOfText(QStringView(index.text).mid(b + 1, d - b - 1)));
        if (checked.contains(number))
            continue;
        checked << number;
        checkPictures(folder, number, lineAt(index.text, b), problems);
    }
    // Every word of the scenes has an entry of its own.
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &item : scene.items) {
            const scenes::PictureIndex::Lookup entry = scenes::PictureIndex::find(index.text, item.lookedUp);
            if (!entry.found)
                problems << DataProblem{path, 0, entry.problem + u"（%1说“%2”时要用）"_s.arg(sceneName(scene.design.name), item.spoken)};
        }
    }
}

} // namespace

QList<DataProblem> findDataProblems(const ProgramFolder &folder)
{
    QList<DataProblem> problems;
    checkCommandSets(folder, problems);
    checkIndex(folder, problems);
    return problems;
}

int checkData(const QString &folder)
{
    const ProgramFolder data = folder.isEmpty() ? ProgramFolder::ofExecutable()
                                                : ProgramFolder(QCoreApplication::applicationDirPath(), folder);
    QTextStream out(stdout);
    out << u"检查 Checking: "_s << data.path() << u" + "_s << data.userPath() << Qt::endl;
    const QList<DataProblem> problems = findDataProblems(data);
    for (const DataProblem &p : problems)
        out << p.file << (p.line > 0 ? u":"_s + QString::number(p.line) : QString()) << u": "_s << p.text << Qt::endl;
    if (problems.isEmpty())
        out << u"一切正常 All is well."_s << Qt::endl;
    else
        out << u"发现 %1 个问题 %1 problem(s) found."_s.arg(problems.size()) << Qt::endl;
    return problems.isEmpty() ? 0 : 1;
}
