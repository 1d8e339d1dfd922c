// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Settings.h"

#include "core/DataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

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
    return Result<bool>::failure(u"\"%1\" is neither on nor off"_s.arg(text.trimmed()));
}

QString Settings::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/miraduoka/miraduoka.ini"_s;
}

Settings Settings::fromFile(const QString &path, QStringList *notes)
{
    Settings settings;
    const auto note = [notes, &path](const QString &text) {
        if (notes)
            *notes << path + u": "_s + text;
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        // Written once, with the defaults; a home folder that cannot be written is no reason
        // to stop.
        QDir().mkpath(info.absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(defaultText(settings).toUtf8()) < 0 || !file.commit())
            note(u"cannot be written: "_s + file.errorString());
        return settings;
    }
    // A pipe or a device would never end; the settings are a few short lines.
    const DataFile::Contents file = DataFile::read(path, MaxSettingsBytes);
    if (!file.ok()) {
        note(u"cannot be read (%1); the defaults hold"_s.arg(file.reason));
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
        if (key == u"sounds") {
            const Result<bool> on = parseSwitch(value);
            if (on)
                settings.sounds = *on;
            else
                note(u"line %1: sounds: %2; it stays %3"_s.arg(lineNumber).arg(on.problem(), settings.sounds ? u"on"_s : u"off"_s));
        } else if (key == u"practice") {
            const Result<bool> on = parseSwitch(value);
            if (on)
                settings.practice = *on;
            else
                note(u"line %1: practice: %2; it stays %3"_s.arg(lineNumber).arg(on.problem(), settings.practice ? u"on"_s : u"off"_s));
        } else {
            note(u"line %1: \"%2\" is no setting of the game"_s.arg(lineNumber).arg(line.left(40)));
        }
    }
    return settings;
}
