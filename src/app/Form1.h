#pragma once

#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

// The main menu: the screen the game starts with, and its hub.
class Form1 : public Screen
{
    Q_OBJECT
public:
    explicit Form1(const ScreenEnvironment &environment, QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    // Open the animals, plants and man-made-objects scenes and the help screen; exit.
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image8_Click();
    void Image7_Click();

    // Where the speech service meets the screen: the words said run the same table as
    // the pictures clicked.
    void RC_Recognition(int StreamNumber, const QVariant &StreamPosition, int RecognitionType,
                        const speech::RecoResult &Result);
    void runCommand(const QString &word, Origin origin) override;

    // Command-set position of the main menu.
    static constexpr int CommandSetPosition = 0;

private:
    void open(ScreenId target);

    speech::ScreenSpeech m_speech;
};
