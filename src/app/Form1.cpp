#include "Form1.h"

using namespace Qt::StringLiterals;

namespace {

struct Command
{
    QString word;
    void (Form1::*action)();
};

// The main menu's words, compared in this order; clicks on the pictures of the first,
// second, third, fourth and sixth run the same rows.
const Command commands[] = {
    {u"动物"_s, &Form1::Image1_Click},
    {u"植物"_s, &Form1::Image2_Click},
    {u"人造物品"_s, &Form1::Image3_Click},
    {u"帮助"_s, &Form1::Image8_Click},
    {u"米拉多卡"_s, &Form1::Image8_Click},
    {u"退出"_s, &Form1::Image7_Click},
};

} // namespace

Form1::Form1(const ScreenEnvironment &environment, QWidget *parent)
    : Screen(design::mainMenu(), environment, parent), m_speech(environment.speech, environment.messages)
{
}

void Form1::Form_Load()
{
    m_speech.fillCommandSetList(environment().folder.path(), CommandSetPosition);
    m_speech.setUp(this, &Form1::RC_Recognition);
}

void Form1::Form_Unload()
{
    m_speech.shutDown();
}

void Form1::open(ScreenId target)
{
    environment().navigation.show(target);
    environment().navigation.hide(ScreenId::Form1);
}

void Form1::Image1_Click() { open(ScreenId::Form2); }
void Form1::Image2_Click() { open(ScreenId::Form3); }
void Form1::Image3_Click() { open(ScreenId::form4); }
void Form1::Image8_Click() { open(ScreenId::help); }
void Form1::Image7_Click() { environment().navigation.unload(ScreenId::Form1); }

void Form1::RC_Recognition(int, const QVariant &, int, const speech::RecoResult &Result)
{
    runCommand(Result.GetText(0, -1, true), Origin::Said);
}

void Form1::runCommand(const QString &word, Origin)
{
    // Every row is compared, also after a match: the words differ, so at most one acts.
    for (const Command &row : commands) {
        if (word == row.word)
            (this->*row.action)();
    }
}
