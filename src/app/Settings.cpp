// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Settings.h"

#include "core/DataFile.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcSettings, "miraduoka.settings", QtInfoMsg)

constexpr qint64 MaxSettingsBytes = 64 * 1024;

QString defaultText(const Settings &defaults)
{
    return u"# 米拉多卡的设置。sounds=off 关掉听懂时的小声音。\n"
           u"# Settings of 米拉多卡. sounds=off switches the little sounds off.\n"
           u"sounds=%1\n"
           u"# practice=off 不记下孩子练过的词（practice.tsv）。practice=off keeps no practice record.\n"
           u"practice=%2\n"_s.arg(defaults.sounds ? u"on"_s : u"off"_s, defaults.practice ? u"on"_s : u"off"_s);
}

} // namespace

Result<bool> Settings::parseSwitch(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"yes" || t == u"on" || t == u"true" || t == u"1")
        return true;
    if (t == u"no" || t == u"off" || t == u"false" || t == u"0")
        return false;
    return Result<bool>::failure(u"“%1”既不是 on 也不是 off"_s.arg(text.trimmed().left(40)));
}

QString Settings::defaultFile()
{
    return ProgramFolder::configHome() + u"/miraduoka/miraduoka.ini"_s;
}

Settings Settings::fromFile(const QString &path, QStringList *notes)
{
    Settings settings;
    const auto note = [notes](const QString &text) {
        qCWarning(lcSettings, "%s", qUtf8Printable(text));
        if (notes)
            *notes << text;
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        // Written once, with the defaults; a home folder that cannot be written is no reason
        // to stop.
        if (const Result<> written = DataFile::write(path, defaultText(settings).toUtf8()); !written)
            note(u"设置文件 "_s + written.problem() + u"；游戏用默认设置"_s);
        return settings;
    }
    // A pipe or a device would never end; the settings are a few short lines.
    const DataFile::Contents file = DataFile::read(path, MaxSettingsBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge) {
        note(u"设置文件 %1 太大（%2 KB，最多 %3 KB），没有读；游戏用默认设置"_s.arg(path)
                 .arg((file.size + 1023) / 1024)
                 .arg(MaxSettingsBytes / 1024));
        return settings;
    }
    if (!file.ok()) {
        note(u"设置文件 %1 读不了（%2）；游戏用默认设置"_s.arg(path, file.plainReason));
        return settings;
    }
    const QByteArray &text = file.bytes;
    int lineNumber = 0;
    for (const QByteArray &rawLine : text.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const QString where = u"%1 第 %2 行："_s.arg(path).arg(lineNumber);
        if (key == u"sounds") {
            const Result<bool> on = parseSwitch(value);
            if (on)
                settings.sounds = *on;
            else
                note(where + u"sounds 的值%1，小声音照旧%2"_s.arg(on.problem(), settings.sounds ? u"开着"_s : u"关着"_s));
        } else if (key == u"practice") {
            const Result<bool> on = parseSwitch(value);
            if (on)
                settings.practice = *on;
            else
                note(where + u"practice 的值%1，练习记录照旧%2"_s.arg(on.problem(), settings.practice ? u"开着"_s : u"关着"_s));
        } else {
            note(where + u"游戏没有“%1”这项设置（只有 sounds 和 practice，值是 on 或 off）"_s.arg(line.left(40)));
        }
    }
    return settings;
}
