// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Scenes.h"
#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

class ImageControl;

// A picture-word scene (animals, plants or man-made objects): says the word large and shows
// nine pictures of the item the child named.
class SceneForm : public Screen
{
    Q_OBJECT
public:
    SceneForm(const scenes::Scene &scene, const ScreenEnvironment &environment, QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    void ShowItemPictures(const QString &word);

    // Where the scene's speech meets its commands.
    void RC_Recognition(const QString &text);

    ImageControl *Image7(int index) const;
    ImageControl *Picture1() const;
    QLabel *Label1() const;

    // The painted item words are hot areas too, with highlights, and run the same rows as
    // the spoken words, with a microphone or without.
    bool itemWordsClickable() const { return m_itemsClickable; }

    // A picture slot as designed.
    static constexpr QSize SlotSize{109, 120};

private:
    void readIndex();
    void arrangeSlots();
    QImage fitted(const QImage &picture, int slot) const;
    void returnToMenu();
    // The help screen opens and the scene goes; one scene hides itself first when clicked.
    void openHelp(Origin origin);
    void showItem(const scenes::ItemRow &row);
    // The installation data failed: the parent reads it in the listening sign's note.
    void reportDataProblem(const QString &problem);
    void updateItemHotAreas();

    const scenes::Scene m_scene;
    speech::ScreenSpeech m_speech;
    QString m_picText;
    QRect m_pictureArea; // the nine slots as arranged
    bool m_itemsClickable = false;
};
