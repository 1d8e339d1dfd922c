// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Scenes.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace scenes {

Result<QList<Scene>> fromJson(const QJsonObject &document)
{
    using Failure = Result<QList<Scene>>;
    const Result<QList<design::Command>> shared = design::commandsFromJson(document.value(u"commands"));
    if (!shared)
        return Failure::failure(shared.problem());
    QList<Scene> out;
    for (const QJsonValue &v : document.value(u"scenes").toArray()) {
        QJsonObject object = v.toObject();
        // The commands every scene has come first in each table.
        QJsonArray commands = document.value(u"commands").toArray();
        for (const QJsonValue &own : object.value(u"commands").toArray())
            commands.append(own);
        object.insert(u"commands"_s, commands);
        Result<design::Screen> screen = design::fromJson(object);
        if (!screen)
            return Failure::failure(screen.problem());
        Scene scene;
        scene.design = std::move(screen).value();
        scene.commandSetPosition = object.value(u"commandSetPosition").toInt(-1);
        scene.helpClickHidesFirst = object.value(u"helpClickHidesFirst").toBool();
        if (scene.commandSetPosition < 0)
            return Failure::failure(scene.design.name + u": no command-set position"_s);
        const QJsonObject lookUp = object.value(u"lookUp").toObject();
        const QJsonArray picturesFirst = object.value(u"picturesFirst").toArray();
        for (const QJsonValue &item : object.value(u"items").toArray()) {
            const QString spoken = item.toObject().value(u"word").toString();
            const Result<QRect> area = design::rectOf(item.toObject().value(u"area"));
            if (spoken.isEmpty() || !area)
                return Failure::failure(scene.design.name + u": an item needs a word and the area it is painted in"_s);
            scene.items << ItemRow{spoken, lookUp.value(spoken).toString(spoken), picturesFirst.contains(QJsonValue(spoken)), *area};
        }
        out << scene;
    }
    return out;
}

const QList<Scene> &all()
{
    static const QList<Scene> scenes = [] {
        Result<QList<Scene>> read = fromJson(design::builtIn(u":/designs/Scenes.json"_s));
        if (!read)
            qFatal("the scenes' design is broken: %s", qPrintable(read.problem()));
        return std::move(read).value();
    }();
    return scenes;
}

} // namespace scenes
