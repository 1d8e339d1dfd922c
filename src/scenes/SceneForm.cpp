#include "SceneForm.h"

#include "PictureIndex.h"
#include "app/MessageSink.h"
#include "app/ProgramFolder.h"
#include "ui/ImageControl.h"

#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {
enum Command { Return = 0, Exit = 1, Help = 2 };
}

SceneForm::SceneForm(const scenes::SceneVocabulary &vocabulary, QWidget *parent)
    : Screen(design::scene(vocabulary.designIndex), parent), m_vocabulary(vocabulary)
{
    connect(&m_speech, &speech::ScreenSpeech::recognized, this,
            [this](const speech::RecoResult &result) { RC_Recognition(1, QVariant(0), 0, result); });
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
    m_speech.fillCommandSetList(programFolder(), m_vocabulary.commandSetPosition);
    readIndex();
    arrangeSlots();
    m_speech.setUp();
}

void SceneForm::Form_Unload()
{
    m_speech.shutDown();
}

void SceneForm::readIndex()
{
    QString error;
    m_picText = scenes::PictureIndex::read(programFile(u"pictext.ini"_s), &error);
    if (!error.isEmpty())
        reportDataProblem(error);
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
}

void SceneForm::ShowItemPictures(const QString &word)
{
    const scenes::PictureIndex::Lookup entry = scenes::PictureIndex::find(m_picText, word);
    if (!entry.found) {
        reportDataProblem(entry.reason);
        return;
    }
    const QString folder = u"999/"_s + scenes::PictureIndex::folderName(entry.folder) + u'/';
    for (int k = 1; k <= 9; ++k) {
        const QString path = programFile(folder + QString::number(k) + u".gif"_s);
        QImageReader reader(path);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            // This slot and the ones after it keep what they showed.
            reportDataProblem(u"无法读取图片 "_s + path + u"（"_s + reader.errorString() + u"）"_s);
            return;
        }
        Picture1()->setPicture(QPixmap::fromImage(picture));
        Image7(k - 1)->setPicture(Picture1()->picture());
    }
}

void SceneForm::reportDataProblem(const QString &reason)
{
    qWarning("%s", qUtf8Printable(reason));
    if (m_dataProblemShown)
        return;
    m_dataProblemShown = true;
    MessageSink::current().show(u"图片数据有问题，请家长检查程序文件夹里的 pictext.ini 和 999 文件夹：\n"_s + reason,
                                QString(), MessageSink::Icon::None);
}

void SceneForm::RC_Recognition(int, const QVariant &, int, const speech::RecoResult &result)
{
    QString text = result.GetText(0, -1, true);
    if (text == scenes::ExitWord)
        exitGame();
    if (text == scenes::ReturnWord)
        returnToMenu();
    if (text == scenes::HelpWord)
        openHelp(false);
    for (const scenes::ItemRow &row : m_vocabulary.items) {
        if (text != row.spoken)
            continue;
        if (row.picturesFirst) {
            ShowItemPictures(row.lookedUp);
            Label1()->setText(text);
        } else {
            Label1()->setText(text);
            text = row.lookedUp;
            ShowItemPictures(text);
        }
    }
}

void SceneForm::Image1_Click() { returnToMenu(); }
void SceneForm::Image3_Click() { exitGame(); }
void SceneForm::Image5_Click() { openHelp(m_vocabulary.helpClickHidesFirst); }

void SceneForm::runCommand(int command)
{
    switch (command) {
    case Return: Image1_Click(); break;
    case Exit: Image3_Click(); break;
    case Help: Image5_Click(); break;
    }
}

void SceneForm::returnToMenu()
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.show(ScreenId::Form1);
    screens.hide(m_vocabulary.screen);
    screens.unload(m_vocabulary.screen);
}

void SceneForm::exitGame()
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.unload(ScreenId::Form1);
    screens.unload(m_vocabulary.screen);
}

void SceneForm::openHelp(bool hideFirst)
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    if (hideFirst) {
        screens.hide(m_vocabulary.screen);
        screens.show(ScreenId::help);
    } else {
        screens.show(ScreenId::help);
        screens.hide(m_vocabulary.screen);
    }
    screens.unload(m_vocabulary.screen);
}
