#pragma once

#include "Vocabulary.h"
#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

#include <functional>

class ImageControl;

// A picture-word scene (animals, plants or man-made objects): says the word large and shows
// nine pictures of the item the child named.
class SceneForm : public Screen
{
    Q_OBJECT
public:
    SceneForm(const scenes::SceneVocabulary &vocabulary, const ScreenEnvironment &environment,
              QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    void ShowItemPictures(const QString &word);

    // Where the speech service meets the screen: the words said run the same table as the
    // pictures clicked.
    void RC_Recognition(int StreamNumber, const QVariant &StreamPosition, int RecognitionType,
                        const speech::RecoResult &Result);
    void runCommand(const QString &word, Origin origin) override;

    ImageControl *Image7(int index) const;
    ImageControl *Picture1() const;
    QLabel *Label1() const;

private:
    // A row of the scene's table. An action may replace the text the later rows are
    // compared with (豹子 is looked up as 猎豹).
    struct Command
    {
        QString word;
        std::function<void(QString &text, Origin origin)> action;
    };

    void readIndex();
    void arrangeSlots();
    QImage fitted(const QImage &picture, int slot) const;
    void returnToMenu();
    void exitGame();
    // The help screen opens and the scene goes; one scene hides itself first when clicked.
    void openHelp(Origin origin);
    void showItem(const scenes::ItemRow &row, QString &text);
    // The installation data failed: tell the parent once per visit, and log every time.
    void reportDataProblem(const QString &problem);

    const scenes::SceneVocabulary &m_vocabulary;
    speech::ScreenSpeech m_speech;
    QList<Command> m_commands;
    QString m_picText;
    QRect m_pictureArea; // the nine slots as arranged
    bool m_dataProblemShown = false;
};
