// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SceneForm.h"

#include "PictureFile.h"
#include "PictureIndex.h"
#include "ScenesLog.h"
#include "ui/BrushFace.h"
#include "ui/ImageControl.h"


using namespace Qt::StringLiterals;

SceneForm::SceneForm(const scenes::Scene &scene, const ScreenEnvironment &environment, QWidget *parent)
    : Screen(scene.design, environment, parent), m_scene(scene),
      m_speech(environment.speech, environment.messages, scene.commandSetPosition)
{
    for (const design::Command &command : design().commands) {
        if (command.action == u"exit")
            addCommand(command, [this](Origin) { navigation().unloadAll(); });
        else if (command.action == u"return")
            addCommand(command, [this](Origin) { returnToMenu(); });
        else if (command.action == u"help")
            addCommand(command, [this](Origin origin) { openHelp(origin); });
        else
            qCWarning(lcScenes, "the scene %s has no action \"%s\"", qUtf8Printable(name()), qUtf8Printable(command.action));
    }
    // Each painted item word gets a hot area a little larger than its letters, and a highlight
    // of the word in red over them. They answer a click or a tap whether the game hears or
    // not: a word the ear misses must not be a dead end.
    const QRect stageRect(0, 0, design::StageWidth, design::StageHeight);
    for (int i = 0; i < scene.items.size(); ++i) {
        const scenes::ItemRow &row = scene.items[i];
        const QString hot = u"Item%1"_s.arg(i), light = u"ItemHighlight%1"_s.arg(i);
        addImage(light, row.area.adjusted(-8, -8, 8, 8) & stageRect, QPixmap(), false);
        addImage(hot, row.area.adjusted(-6, -6, 6, 6) & stageRect, QPixmap(), false);
        addCommand({row.spoken, hot, light, u"item"_s, {}, {}}, [this, row](Origin) { showItem(row); });
    }
    connect(&m_speech, &speech::ScreenSpeech::recognized, this, &SceneForm::RC_Recognition);
}

ImageControl *SceneForm::Image7(int index) const
{
    return image(u"Image7(%1)"_s.arg(index));
}

ImageControl *SceneForm::Picture1() const
{
    return image(u"Picture1"_s);
}

QLabel *SceneForm::Label1() const
{
    return label(u"Label1"_s);
}

void SceneForm::Form_Load()
{
    m_speech.fillCommandSetList(environment().folder);
    readIndex();
    arrangeSlots();
    m_speech.setUp();
    updateItemHotAreas();
}

void SceneForm::updateItemHotAreas()
{
    m_itemsClickable = true;
    for (int i = 0; i < m_scene.items.size(); ++i) {
        image(u"Item%1"_s.arg(i))->setVisible(true);
        ImageControl *highlight = image(u"ItemHighlight%1"_s.arg(i));
        if (highlight->picture().isNull()) {
            const scenes::ItemRow &row = m_scene.items[i];
            const QRect ground = highlight->geometry();
            highlight->setPicture(brushface::highlight(backgroundPiece(ground), row.spoken, row.area.translated(-ground.topLeft())));
        }
    }
}

void SceneForm::Form_Unload()
{
    m_speech.shutDown();
}

void SceneForm::readIndex()
{
    const scenes::PictureIndex::Text index = scenes::PictureIndex::read(environment().folder.file(u"pictext.ini"_s));
    m_picText = index.text;
    if (!index.problem.isEmpty())
        reportDataProblem(index.problem);
}

void SceneForm::arrangeSlots()
{
    // Close up each row of the grid into an unbroken strip from its first slot.
    for (int i : {1, 2, 4, 5, 7, 8}) {
        const ImageControl *before = Image7(i - 1);
        ImageControl *slot = Image7(i);
        const float left = float(before->x()) + float(before->width());
        slot->move(int(left), slot->y());
    }
    m_pictureArea = QRect();
    for (int i = 0; i < 9; ++i)
        m_pictureArea |= Image7(i)->geometry();
}

QImage SceneForm::fitted(const QImage &picture, int slot) const
{
    // A slot takes its picture's size at its own corner, as long as the picture stays within
    // the grid of pictures; a bigger one would cover the stage's commands, so it is made
    // to fit the slot as designed.
    const ImageControl *target = Image7(slot);
    if (m_pictureArea.contains(QRect(target->pos(), picture.size())))
        return picture;
    return picture.scaled(SlotSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void SceneForm::ShowItemPictures(const QString &word)
{
    const scenes::PictureIndex::Lookup entry = scenes::PictureIndex::find(m_picText, word);
    if (!entry.found) {
        reportDataProblem(entry.problem);
        return;
    }
    const QString folder = u"999/"_s + scenes::PictureIndex::folderName(entry.folder) + u'/';
    qCDebug(lcScenes, "%s: the pictures of %s", qUtf8Printable(word), qUtf8Printable(folder));
    for (int k = 1; k <= 9; ++k) {
        // The user's own pictures may be PNG or JPEG too.
        const QString name = folder + QString::number(k);
        const scenes::PictureFile::Picture picture = scenes::PictureFile::read(environment().folder.firstOf(
            {name + u".gif"_s, name + u".png"_s, name + u".jpg"_s, name + u".jpeg"_s}));
        // A picture that cannot be shown leaves its slot empty rather than showing another
        // item's; the child sees the rest.
        if (!picture.problem.isEmpty())
            reportDataProblem(picture.problem);
        Picture1()->setPicture(picture.problem.isEmpty() ? QPixmap::fromImage(fitted(picture.image, k - 1)) : QPixmap());
        Image7(k - 1)->setPicture(Picture1()->picture());
    }
}

void SceneForm::reportDataProblem(const QString &problem)
{
    environment().notes.add(u"图片数据有问题，请检查程序文件夹里的 pictext.ini 和 999 文件夹："_s + problem);
}

void SceneForm::RC_Recognition(const QString &text)
{
    runCommand(text, Origin::Said);
}

void SceneForm::showItem(const scenes::ItemRow &row)
{
    // Mostly the word first, then its pictures; for some rows the other way round. The label
    // shows the word said, also where the pictures are another item's (豹子 shows 猎豹).
    if (row.picturesFirst) {
        ShowItemPictures(row.lookedUp);
        Label1()->setText(row.spoken);
    } else {
        Label1()->setText(row.spoken);
        ShowItemPictures(row.lookedUp);
    }
}

void SceneForm::returnToMenu()
{
    navigation().show(u"Form1"_s);
    navigation().hide(name());
    navigation().unload(name());
}

void SceneForm::openHelp(Origin origin)
{
    if (origin == Origin::Clicked && m_scene.helpClickHidesFirst) {
        navigation().hide(name());
        navigation().show(u"help"_s);
    } else {
        navigation().show(u"help"_s);
        navigation().hide(name());
    }
    navigation().unload(name());
}
