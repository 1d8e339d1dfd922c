#include "HelpForm.h"

#include "Shell.h"

using namespace Qt::StringLiterals;

namespace {

struct Command
{
    QString word;
    void (HelpForm::*action)();
};

} // namespace

HelpForm::HelpForm(const ScreenEnvironment &environment, Shell &shell, QWidget *parent)
    : Screen(design::help(), environment, parent), m_shell(shell)
{
}

QString HelpForm::homePageAddress()
{
    return u"https://miraduoka.github.io/"_s;
}

QString HelpForm::secondSiteAddress()
{
    return u"https://k2-fsa.github.io/sherpa/onnx/kws/index.html"_s;
}

void HelpForm::runCommand(const QString &word, Origin)
{
    // The entries of the page, as painted on it.
    static const Command commands[] = {
        {u"数字宝宝学数数"_s, &HelpForm::openHomePage},
        {u"颜色宝宝认颜色"_s, &HelpForm::openHomePage},
        {u"拼音宝宝学拼音字母表"_s, &HelpForm::openHomePage},
        {u"古诗宝宝"_s, &HelpForm::openHomePage},
        {u"英语宝宝学单词"_s, &HelpForm::openHomePage},
        {u"语音识别 sherpa-onnx"_s, &HelpForm::openSecondSite},
        {u"欢迎访问米拉多卡网站"_s, &HelpForm::openHomePage},
        {u"返回"_s, &HelpForm::returnToMenu},
        {u"退出"_s, &HelpForm::exitGame},
    };
    for (const Command &row : commands) {
        if (word == row.word)
            (this->*row.action)();
    }
}

void HelpForm::openHomePage()
{
    QString operation = u"open"_s;
    qint32 showCommand = 1;
    ShellOpen(operation, homePageAddress(), 0, 0, showCommand);
}

void HelpForm::openSecondSite()
{
    QString operation = u"open"_s;
    qint32 showCommand = 1;
    ShellOpen(operation, secondSiteAddress(), 0, 0, showCommand);
}

void HelpForm::ShellOpen(QString &operation, const QVariant &target, const QVariant &parameters,
                         const QVariant &directory, qint32 &showCommand)
{
    // A browser needs neither parameters, nor a directory, nor an owner window.
    Q_UNUSED(parameters);
    Q_UNUSED(directory);
    Q_UNUSED(showCommand);
    if (operation == u"open"_s)
        m_shell.openWebPage(target.toString());
}

void HelpForm::returnToMenu()
{
    Navigation &screens = environment().navigation;
    screens.hide(ScreenId::help);
    screens.show(ScreenId::Form1);
    screens.unload(ScreenId::help);
}

void HelpForm::exitGame()
{
    Navigation &screens = environment().navigation;
    screens.unload(ScreenId::Form1);
    screens.unload(ScreenId::help);
}
