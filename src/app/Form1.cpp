#include "Form1.h"

#include "ProgramFolder.h"
#include "ScreenRegistry.h"

using namespace Qt::StringLiterals;

namespace {

void openFromMenu(ScreenId target)
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.show(target);
    screens.hide(ScreenId::Form1);
}

struct VoiceCommand
{
    QString word;
    void (Form1::*action)();
};

// The six words of the main menu, compared in this order.
const VoiceCommand voiceCommands[] = {
    {u"动物"_s, &Form1::Image1_Click},
    {u"植物"_s, &Form1::Image2_Click},
    {u"人造物品"_s, &Form1::Image3_Click},
    {u"帮助"_s, &Form1::Image8_Click},
    {u"米拉多卡"_s, &Form1::Image8_Click},
    {u"退出"_s, &Form1::Image7_Click},
};

} // namespace

Form1::Form1(QWidget *parent) : Screen(design::mainMenu(), parent)
{
    connect(&m_speech, &speech::ScreenSpeech::recognized, this,
            [this](const speech::RecoResult &result) { RC_Recognition(1, QVariant(0), 0, result); });
}

void Form1::Form_Load()
{
    m_speech.fillCommandSetList(programFolder(), CommandSetPosition);
    m_speech.setUp();
}

void Form1::Form_Unload()
{
    m_speech.shutDown();
}

void Form1::Image1_Click() { openFromMenu(ScreenId::Form2); }
void Form1::Image2_Click() { openFromMenu(ScreenId::Form3); }
void Form1::Image3_Click() { openFromMenu(ScreenId::form4); }
void Form1::Image8_Click() { openFromMenu(ScreenId::help); }
void Form1::Image7_Click() { ScreenRegistry::instance().unload(ScreenId::Form1); }

void Form1::runCommand(int command)
{
    // Pair order of the design: animals, plants, man-made objects, help, exit.
    static void (Form1::*const actions[])() = {&Form1::Image1_Click, &Form1::Image2_Click,
                                                &Form1::Image3_Click, &Form1::Image8_Click,
                                                &Form1::Image7_Click};
    (this->*actions[command])();
}

void Form1::RC_Recognition(int, const QVariant &, int, const speech::RecoResult &result)
{
    const QString text = result.GetText(0, -1, true);
    for (const VoiceCommand &row : voiceCommands) {
        if (text == row.word)
            (this->*row.action)();
    }
}
