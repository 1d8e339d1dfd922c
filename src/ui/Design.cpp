// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Design.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace design {

namespace {

Result<Kind> kindOf(const QString &name)
{
    static const QHash<QString, Kind> kinds{{u"image"_s, Kind::Image},
                                            {u"pictureBox"_s, Kind::PictureBox},
                                            {u"label"_s, Kind::Label},
                                            {u"hidden"_s, Kind::HiddenList},
                                            {u"listeningSign"_s, Kind::ListeningSign}};
    const auto found = kinds.constFind(name);
    if (found == kinds.cend())
        return Result<Kind>::failure(u"unknown kind of control \"%1\""_s.arg(name));
    return *found;
}

} // namespace

Result<QRect> rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4 || !std::all_of(a.begin(), a.end(), [](const QJsonValue &v) { return v.isDouble(); }))
        return Result<QRect>::failure(u"a rectangle is four numbers: left, top, width, height"_s);
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

const Control *Screen::control(const QString &name) const
{
    for (const Control &c : controls) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

Result<QList<Command>> commandsFromJson(const QJsonValue &array)
{
    QList<Command> commands;
    for (const QJsonValue &v : array.toArray()) {
        const QJsonObject o = v.toObject();
        Command c{o.value(u"word").toString(), o.value(u"hotArea").toString(), o.value(u"highlight").toString(),
                  o.value(u"action").toString(), o.value(u"screen").toString(), o.value(u"address").toString()};
        if (c.word.isEmpty() || c.action.isEmpty())
            return Result<QList<Command>>::failure(u"a command needs a word and an action"_s);
        if (c.hotArea.isEmpty() != c.highlight.isEmpty())
            return Result<QList<Command>>::failure(u"the command \"%1\" needs both a hot area and a highlight, or neither"_s.arg(c.word));
        commands << c;
    }
    return commands;
}

Result<Screen> fromJson(const QJsonObject &object)
{
    using Failure = Result<Screen>;
    Screen s;
    s.name = object.value(u"name").toString();
    s.title = object.value(u"title").toString();
    s.stageName = object.value(u"stage").toString();
    s.background = object.value(u"background").toString();
    s.oneHighlightAtATime = object.value(u"oneHighlightAtATime").toBool();
    if (s.name.isEmpty() || s.stageName.isEmpty())
        return Failure::failure(u"a design needs a name and a stage"_s);
    for (const QJsonValue &v : object.value(u"controls").toArray()) {
        const QJsonObject o = v.toObject();
        const Result<Kind> kind = kindOf(o.value(u"kind").toString());
        const Result<QRect> rect = rectOf(o.value(u"rect"));
        const QString name = o.value(u"name").toString();
        if (!kind || !rect || name.isEmpty())
            return Failure::failure(u"%1, control \"%2\": %3"_s.arg(s.name, name, !kind ? kind.problem() : !rect ? rect.problem() : u"no name"_s));
        if (s.control(name))
            return Failure::failure(u"%1: two controls are called \"%2\""_s.arg(s.name, name));
        s.controls << Control{name, *kind, *rect, o.value(u"visible").toBool(true), o.value(u"picture").toString(), o};
    }
    Result<QList<Command>> commands = commandsFromJson(object.value(u"commands"));
    if (!commands)
        return Failure::failure(s.name + u": "_s + commands.problem());
    s.commands = std::move(commands).value();
    for (const Command &c : std::as_const(s.commands)) {
        for (const QString &name : {c.hotArea, c.highlight}) {
            const Control *control = s.control(name);
            if (!name.isEmpty() && (!control || control->kind != Kind::Image))
                return Failure::failure(u"%1: the command \"%2\" names \"%3\", which is no picture of the design"_s.arg(s.name, c.word, name));
        }
    }
    s.extra = object;
    return s;
}

QJsonObject builtIn(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the design %s is not compiled in", qPrintable(resource));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("the design %s is broken: %s", qPrintable(resource), qPrintable(error.errorString()));
    return document.object();
}

Screen builtInScreen(const QString &resource)
{
    Result<Screen> screen = fromJson(builtIn(resource));
    if (!screen)
        qFatal("the design %s is broken: %s", qPrintable(resource), qPrintable(screen.problem()));
    return std::move(screen).value();
}

} // namespace design
