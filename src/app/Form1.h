#pragma once

#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

// The main menu: the screen the game starts with, and its hub.
class Form1 : public Screen
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    // Open the animals, plants and man-made-objects scenes and the help screen; exit.
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image8_Click();
    void Image7_Click();

    void RC_Recognition(int streamNumber, const QVariant &streamPosition, int recognitionType,
                        const speech::RecoResult &result);

    speech::ScreenSpeech &speech() { return m_speech; }

    // Command-set position of the main menu.
    static constexpr int CommandSetPosition = 0;

protected:
    void runCommand(int command) override;

private:
    speech::ScreenSpeech m_speech;
};
