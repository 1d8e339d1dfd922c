// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SceneForm.h"

#include "PictureFile.h"
#include "PictureIndex.h"
#include "ScenesLog.h"
#include "ui/BrushFace.h"
#include "ui/ImageControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <cmath>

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
        ImageControl *hotArea = addImage(hot, row.area.adjusted(-6, -6, 6, 6) & stageRect, QPixmap(), false);
        connect(hotArea, &ImageControl::mouseMoved, this, [this, i] { drawHighlight(i); });
        addCommand({row.spoken, hot, light, u"item"_s, {}, {}}, [this, row](Origin origin) {
            showItem(row);
            Q_EMIT itemShown(row.spoken, origin == Origin::Said);
        });
    }
    connect(&m_pictures, &scenes::PictureLoader::pictureReady, this, &SceneForm::showPicture);
    connect(&m_pictures, &scenes::PictureLoader::finished, this, &SceneForm::finishPictures);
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
    m_highlightsToDraw.clear();
    for (int i = 0; i < m_scene.items.size(); ++i) {
        image(u"Item%1"_s.arg(i))->setVisible(true);
        m_highlightsToDraw << i;
    }
    // Drawn before the scene was shown, the red words (3-7 ms each) held the scene back by
    // 60-95 ms after the child's word.
    QTimer::singleShot(0, this, &SceneForm::drawHighlightsSoon);
}

void SceneForm::drawHighlightsSoon()
{
    // A few at a time: the screen goes on answering and painting between them.
    constexpr int SliceMs = 8;
    QElapsedTimer clock;
    clock.start();
    while (!m_highlightsToDraw.isEmpty() && clock.elapsed() < SliceMs)
        drawHighlight(m_highlightsToDraw.takeFirst());
    if (!m_highlightsToDraw.isEmpty())
        QTimer::singleShot(0, this, &SceneForm::drawHighlightsSoon);
}

void SceneForm::drawHighlight(int item)
{
    if (item < 0 || item >= m_scene.items.size())
        return;
    ImageControl *highlight = image(u"ItemHighlight%1"_s.arg(item));
    if (!highlight || !highlight->picture().isNull())
        return;
    const scenes::ItemRow &row = m_scene.items[item];
    const QRect ground = highlight->geometry();
    highlight->setPicture(brushface::highlight(backgroundPiece(ground), row.spoken, row.area.translated(-ground.topLeft())));
}

void SceneForm::Form_Unload()
{
    m_pictures.cancel();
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

int SceneForm::pictureScale() const
{
    const QScreen *screen = this->screen();
    if (!screen)
        return 1;
    const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
    const qreal stage = std::min(pixels.width() / design::StageWidth, pixels.height() / design::StageHeight);
    return std::clamp(int(std::ceil(stage - 0.01)), 1, 4);
}

void SceneForm::ShowItemPictures(const QString &word)
{
    const scenes::PictureIndex::Lookup entry = scenes::PictureIndex::find(m_picText, word);
    if (!entry.found) {
        reportDataProblem(entry.problem);
        return;
    }
    const QString folder = u"999/"_s + scenes::PictureIndex::folderName(entry.folder);
    qCDebug(lcScenes, "%s: the pictures of %s", qUtf8Printable(word), qUtf8Printable(folder));
    // The pictures of a word said before would stand beside this word: they go at once.
    for (int i = 0; i < 9; ++i)
        Image7(i)->setPicture(QPixmap());
    Picture1()->setPicture(QPixmap());
    const ProgramFolder &place = environment().folder;
    const QString users = place.userPath().isEmpty() ? QString() : place.userPath() + u'/' + folder;
    m_pictureFolder = !users.isEmpty() && QFileInfo(users).isDir() ? users : place.path() + u'/' + folder;
    m_pictureWord = word;
    m_pictureEntry = scenes::PictureIndex::folderName(entry.folder);
    scenes::PictureLoader::Request request{place, folder, {}, pictureScale()};
    for (int i = 0; i < 9; ++i) {
        const QPoint corner = Image7(i)->pos();
        request.room << QSize(m_pictureArea.right() + 1 - corner.x(), m_pictureArea.bottom() + 1 - corner.y());
    }
    m_pictures.load(request);
}

void SceneForm::showPicture(const scenes::PictureLoader::Slot &slot)
{
    // A picture that cannot be shown leaves its slot to the others, never to another item's.
    if (!slot.image.isNull())
        Image7(slot.number - 1)->setPicture(QPixmap::fromImage(slot.image));
}

namespace {

// "3–9", "2、5、7–9": picture numbers as a parent reads them.
QString numbers(const QList<int> &list)
{
    QStringList parts;
    for (qsizetype i = 0; i < list.size();) {
        qsizetype j = i;
        while (j + 1 < list.size() && list[j + 1] == list[j] + 1)
            ++j;
        parts << (j - i >= 2 ? u"%1–%2"_s.arg(list[i]).arg(list[j])
                             : QString::number(list[i]) + (j > i ? u"、"_s + QString::number(list[j]) : QString()));
        i = j + 1;
    }
    return parts.join(u"、"_s);
}

} // namespace

void SceneForm::finishPictures(const QList<scenes::PictureLoader::Slot> &slots)
{
    // Fewer than nine: the pictures there are, in their order, are repeated over the whole
    // grid row by row, so the child sees no holes and, with two or more, no picture twice
    // side by side or one above the other (three start each row one further on).
    QList<QPixmap> shown;
    for (int i = 0; i < 9; ++i) {
        if (!Image7(i)->picture().isNull())
            shown << Image7(i)->picture();
    }
    if (!shown.isEmpty() && shown.size() < 9) {
        for (int i = 0; i < 9; ++i)
            Image7(i)->setPicture(shown[shown.size() == 3 ? (i + i / 3) % 3 : i % shown.size()]);
    }
    // The buffer of old holds the ninth picture.
    Picture1()->setPicture(Image7(8)->picture());

    // One note for the entry, where it lives: what is missing, and why others are not shown.
    QList<int> missing;
    QMap<QString, QList<int>> refused;
    for (const scenes::PictureLoader::Slot &slot : slots) {
        if (slot.missing)
            missing << slot.number;
        else if (slot.image.isNull())
            refused[slot.reason] << slot.number;
        if (slot.image.isNull())
            qCInfo(lcScenes, "%s: not shown: %s", qUtf8Printable(slot.path), qUtf8Printable(slot.reason));
    }
    QStringList problems;
    if (missing.size() == 9)
        problems << u"没有图片（要有 1.gif 到 9.gif，也可以是 PNG 或 JPEG）"_s;
    else if (!missing.isEmpty())
        problems << u"缺第 %1 张图片"_s.arg(numbers(missing));
    for (auto it = refused.cbegin(); it != refused.cend(); ++it)
        problems << u"第 %1 张图片无法显示：%2"_s.arg(numbers(it.value()), it.key());
    if (!shown.isEmpty() && shown.size() < 9)
        problems << u"现在重复显示已有的 %1 张"_s.arg(shown.size());
    // The entry's one note, shared with the game's own check of the parent's folder: it goes
    // when the pictures are mended.
    const QString key = ParentNotes::entryKey(m_pictureEntry);
    if (problems.isEmpty())
        environment().notes.clear(key);
    else
        environment().notes.set(key, u"“%1”的图片 %2：%3"_s.arg(m_pictureWord, QDir::toNativeSeparators(m_pictureFolder),
                                                                 problems.join(u"；"_s)));
    Q_EMIT picturesShown();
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
