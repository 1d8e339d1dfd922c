// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Designs.h"

#include "scenes/Scenes.h"
#include "ui/Design.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

Result<QJsonObject> readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QJsonObject>::failure(path + u": "_s + file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        return Result<QJsonObject>::failure(path + u": "_s + error.errorString());
    return document.object();
}

Result<ScreenArt> screenArt(const design::Screen &screen)
{
    ScreenArt art;
    art.name = screen.name;
    art.file = screen.background;
    art.drawing = screen.extra.value(u"drawing").toString();
    if (art.file.isEmpty() || art.drawing.isEmpty())
        return Result<ScreenArt>::failure(screen.name + u": needs a background and the drawing it is painted on"_s);
    for (const design::Command &command : screen.commands) {
        if (command.highlight.isEmpty())
            continue; // only said, never painted
        const design::Control *highlight = screen.control(command.highlight);
        if (highlight->picture.isEmpty())
            return Result<ScreenArt>::failure(u"%1: the highlight \"%2\" of \"%3\" has no picture"_s.arg(
                screen.name, highlight->name, command.word));
        (command.action == u"link" ? art.links : art.buttons)
            << CommandPicture{command.word, highlight->picture, highlight->rect};
    }
    return art;
}

// A screen's design file: its JSON object, and what the artwork takes from it.
struct ScreenFile
{
    QJsonObject object;
    ScreenArt art;
};

Result<ScreenFile> readScreen(const QString &path)
{
    const Result<QJsonObject> object = readObject(path);
    if (!object)
        return Result<ScreenFile>::failure(object.problem());
    const Result<design::Screen> screen = design::fromJson(*object);
    const Result<ScreenArt> art = screen ? screenArt(*screen) : Result<ScreenArt>::failure(screen.problem());
    if (!art)
        return Result<ScreenFile>::failure(path + u": "_s + art.problem());
    return ScreenFile{*object, *art};
}

Result<PaintedLine> paintedLine(const QJsonObject &painted, const QString &name)
{
    const QJsonObject line = painted.value(name).toObject();
    const Result<QRect> box = design::rectOf(line.value(u"box"));
    const QString text = line.value(u"text").toString();
    if (text.isEmpty() || !box)
        return Result<PaintedLine>::failure(u"the menu's painted \"%1\" needs a text and a box"_s.arg(name));
    return PaintedLine{text, QRectF(*box)};
}

} // namespace

Result<Designs> readDesigns(const QString &menuFile, const QString &scenesFile, const QString &helpFile)
{
    using Failure = Result<Designs>;
    Designs out;

    const Result<ScreenFile> menu = readScreen(menuFile);
    if (!menu)
        return Failure::failure(menu.problem());
    out.menu = menu->art;
    const QJsonObject painted = menu->object.value(u"painted").toObject();
    for (const auto &[line, name] : {std::pair{&out.title, u"title"_s}, std::pair{&out.slogan, u"slogan"_s}}) {
        const Result<PaintedLine> read = paintedLine(painted, name);
        if (!read)
            return Failure::failure(menuFile + u": "_s + read.problem());
        *line = *read;
    }

    const Result<QJsonObject> scenesObject = readObject(scenesFile);
    if (!scenesObject)
        return Failure::failure(scenesObject.problem());
    const Result<QList<scenes::Scene>> sceneList = scenes::fromJson(*scenesObject);
    if (!sceneList)
        return Failure::failure(scenesFile + u": "_s + sceneList.problem());
    for (const scenes::Scene &scene : *sceneList) {
        const Result<ScreenArt> art = screenArt(scene.design);
        if (!art)
            return Failure::failure(scenesFile + u": "_s + art.problem());
        out.scenes << *art;
        for (const scenes::ItemRow &item : scene.items)
            out.scenes.last().items.append({item.spoken, item.area});
    }
    if (out.scenes.isEmpty())
        return Failure::failure(scenesFile + u": no scenes"_s);

    const Result<ScreenFile> help = readScreen(helpFile);
    if (!help)
        return Failure::failure(help.problem());
    out.help = help->art;
    const QJsonObject page = help->object.value(u"page").toObject();
    out.heading = page.value(u"heading").toString();
    out.subheading = page.value(u"subheading").toString();
    for (const QJsonValue &v : page.value(u"paragraphs").toArray()) {
        const QJsonObject p = v.toObject();
        out.paragraphs << HelpParagraph{p.value(u"lead").toString(), p.value(u"body").toString(),
                                        p.value(u"signature").toBool()};
        if (out.paragraphs.last().body.isEmpty())
            return Failure::failure(helpFile + u": a paragraph of the page has no body"_s);
    }
    if (out.heading.isEmpty() || out.subheading.isEmpty() || out.paragraphs.isEmpty())
        return Failure::failure(helpFile + u": the page needs a heading, a subheading and paragraphs"_s);
    return out;
}
