#pragma once

#include "Vocabulary.h"
#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

class ImageControl;

// A picture-word scene (animals, plants or man-made objects): says the word large and shows
// nine pictures of the item the child named.
class SceneForm : public Screen
{
    Q_OBJECT
public:
    explicit SceneForm(const scenes::SceneVocabulary &vocabulary, QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    void ShowItemPictures(const QString &word);
    void RC_Recognition(int streamNumber, const QVariant &streamPosition, int recognitionType,
                        const speech::RecoResult &result);

    // Return, exit and help, by click.
    void Image1_Click();
    void Image3_Click();
    void Image5_Click();

    ImageControl *Image7(int index) const;
    ImageControl *Picture1() const;
    QLabel *Label1() const;
    const QString &PicText() const { return m_picText; }
    speech::ScreenSpeech &speech() { return m_speech; }

protected:
    void runCommand(int command) override;

private:
    void readIndex();
    void arrangeSlots();
    void returnToMenu();
    void exitGame();
    // Help, said or clicked: the help screen opens and the scene goes.
    void openHelp(bool hideFirst);
    // The installation data failed: tell the parent once per visit, and log every time.
    void reportDataProblem(const QString &reason);

    const scenes::SceneVocabulary &m_vocabulary;
    speech::ScreenSpeech m_speech;
    QString m_picText;
    bool m_dataProblemShown = false;
};
