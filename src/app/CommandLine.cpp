// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "Settings.h"

using namespace Qt::StringLiterals;

namespace {

// Options of Qt's own that take a value; the application object reads them later.
const QStringList QtOptionsWithValue{u"-platform"_s, u"-platformpluginpath"_s, u"-platformtheme"_s, u"-plugin"_s,
                                      u"-display"_s, u"-style"_s, u"-stylesheet"_s, u"-qwindowgeometry"_s,
                                      u"-qwindowtitle"_s, u"-qwindowicon"_s, u"-session"_s};
const QStringList QtSwitches{u"-reverse"_s, u"-nograb"_s, u"-dograb"_s, u"-sync"_s};

CommandLine printed(const QString &text, bool error, int exitCode)
{
    CommandLine line;
    line.task = CommandLine::Task::Print;
    line.text = text;
    line.toErrorStream = error;
    line.exitCode = exitCode;
    return line;
}

} // namespace

QString CommandLine::helpText(const QString &programName, const QString &settingsFile)
{
    return u"用法 Usage: %1 [选项 options]\n"
           u"米拉多卡：说出一个词，看九张图。A speech-driven picture-word game for small children.\n"
           u"\n"
           u"  --no-sounds       听懂时不发出小声音 (no little sound when a word is understood)\n"
           u"  --sounds          听懂时发出小声音 (the default)\n"
           u"  --typed           用键盘代替麦克风：每行输入算说了一句话 (typed lines instead of a microphone)\n"
           u"  --add-pictures 词语 图片…  把最多 9 张自己的图片给这个词 (own pictures for a word, e.g. --add-pictures 老虎 a.jpg b.png)\n"
           u"  --check [FOLDER]  检查图片和词语，列出每个问题 (check pictures and words; exit status 0 when all is well, 2 when FOLDER cannot be checked)\n"
           u"  --record WORD     录下家人说这个词的声音，比如 --record 老虎 (record the family's voice for a word)\n"
           u"  --version         版本 (the version)\n"
           u"  -h, --help        这段说明 (this text)\n"
           u"\n"
           u"设置文件 Settings file: %2\n"
           u"  sounds=off        关掉小声音 (on/off, yes/no, true/false, 1/0)\n"
           u"自己的图片和词语 Own pictures and words: ~/.local/share/miraduoka/ (see the README)\n"_s
        .arg(programName, settingsFile);
}

CommandLine CommandLine::parse(const QString &programName, const QStringList &arguments)
{
    CommandLine line;
    line.typed = programName.endsWith(u"-typed"_s);
    const QString name = u"miraduoka"_s;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"-h" || a == u"--help" || a == u"-help" || a == u"-?") {
            return printed(helpText(name, Settings::defaultFile()), false, 0);
        } else if (a == u"--version" || a == u"-v") {
            return printed(u"%1 %2\n"_s.arg(name, QStringLiteral(MIRADUOKA_VERSION)), false, 0);
        } else if (a == u"--typed") {
            line.typed = true;
        } else if (a == u"--sounds") {
            line.sounds = true;
        } else if (a == u"--no-sounds") {
            line.sounds = false;
        } else if (a == u"--check") {
            line.task = Task::Check;
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                line.checkFolder = arguments[++i];
            // An empty FOLDER (a script's unset variable) is a folder that cannot be checked,
            // not the parent's own folder.
            if (i < arguments.size() && arguments[i].isEmpty())
                return printed(u"%1: 无法检查 Cannot check: 文件夹名是空的 (FOLDER is empty)\n请试试 Try '%1 --help'.\n"_s.arg(name), true, 2);
        } else if (a == u"--add-pictures") {
            // Everything after the word is a picture, whatever its name looks like.
            if (i + 1 >= arguments.size())
                return printed(u"%1: --add-pictures 要一个词和图片，比如 %1 --add-pictures 老虎 a.jpg b.png\n请试试 Try '%1 --help'.\n"_s.arg(name), true, 2);
            line.task = Task::AddPictures;
            line.pictureWord = arguments[i + 1];
            line.pictureFiles = arguments.mid(i + 2);
            return line;
        } else if (a == u"--record") {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(u'-'))
                return printed(u"%1: --record 后面要写一个词，比如 --record 老虎\n请试试 Try '%1 --help'.\n"_s.arg(name), true, 2);
            line.task = Task::Record;
            line.recordWord = arguments[++i].trimmed();
        } else if (QtOptionsWithValue.contains(a) && i + 1 < arguments.size()) {
            ++i;
        } else if (QtSwitches.contains(a)) {
            continue;
        } else {
            return printed(u"%1: 不认识的选项 unknown option '%2'\n请试试 Try '%1 --help'.\n"_s.arg(name, a), true, 2);
        }
    }
    return line;
}
