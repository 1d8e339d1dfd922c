// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PictureLoader.h"
#include "Scenes.h"
#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

class ImageControl;

// A picture-word scene (animals, plants or man-made objects): says the word large and shows
// nine pictures of the item the child named.
class SceneForm : public Screen
{
    Q_OBJECT
    Q_PROPERTY(bool loadingPictures READ loadingPictures NOTIFY picturesShown)
public:
    SceneForm(const scenes::Scene &scene, const ScreenEnvironment &environment, QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    // Looks the word up and starts reading its pictures: they follow one by one as they are
    // ready, off the screen's thread, and the screen answers meanwhile.
    void ShowItemPictures(const QString &word);
    bool loadingPictures() const { return m_pictures.isLoading(); }

    // Where the scene's speech meets its commands.
    void RC_Recognition(const QString &text);

    ImageControl *Image7(int index) const;
    ImageControl *Picture1() const;
    QLabel *Label1() const;

    // The painted item words are hot areas too, with highlights, and run the same rows as
    // the spoken words, with a microphone or without.
    bool itemWordsClickable() const { return m_itemsClickable; }

Q_SIGNALS:
    // An item word's nine pictures were shown: said (or else clicked).
    void itemShown(const QString &word, bool said);

public:
    // A picture slot as designed.
    static constexpr QSize SlotSize = scenes::PictureLoader::SlotSize;

Q_SIGNALS:
    // Every picture of the word last looked up is in its slot, or refused.
    void picturesShown();

private:
    void readIndex();
    void arrangeSlots();
    // How many pixels of the screen a stage unit takes, rounded up: pictures are made that sharp.
    int pictureScale() const;
    void showPicture(const scenes::PictureLoader::Slot &slot);
    // The holes of an entry with fewer than nine pictures, and one note for what is wrong with it.
    void finishPictures(const QList<scenes::PictureLoader::Slot> &slots);
    void returnToMenu();
    // The help screen opens and the scene goes; one scene hides itself first when clicked.
    void openHelp(Origin origin);
    void showItem(const scenes::ItemRow &row);
    // The installation data failed: the parent reads it in the listening sign's note.
    void reportDataProblem(const QString &problem);
    void updateItemHotAreas();
    // The red item words are drawn a few at a time once the scene is up, and any at once
    // that a pointer reaches first.
    void drawHighlightsSoon();
    void drawHighlight(int item);

    const scenes::Scene m_scene;
    speech::ScreenSpeech m_speech;
    QString m_picText;
    QRect m_pictureArea; // the nine slots as arranged
    scenes::PictureLoader m_pictures;
    QString m_pictureWord; // the word whose pictures load
    QString m_pictureFolder; // where they are: the user's folder where it has that folder
    QString m_pictureEntry; // the entry's folder number: its note stands under that key
    bool m_itemsClickable = false;
    QList<int> m_highlightsToDraw;
};
