#include "SceneForm.h"

#include "PictureFile.h"
#include "PictureIndex.h"
#include "ui/ImageControl.h"


using namespace Qt::StringLiterals;

SceneForm::SceneForm(const scenes::SceneVocabulary &vocabulary, const ScreenEnvironment &environment,
                     QWidget *parent)
    : Screen(design::scene(vocabulary.designIndex), environment, parent), m_vocabulary(vocabulary),
      m_speech(environment.speech, environment.messages)
{
    // The three commands, the same in every scene, then the items.
    m_commands = {
        {scenes::ExitWord.toString(), [this](QString &, Origin) { exitGame(); }},
        {scenes::ReturnWord.toString(), [this](QString &, Origin) { returnToMenu(); }},
        {scenes::HelpWord.toString(), [this](QString &, Origin origin) { openHelp(origin); }},
    };
    for (const scenes::ItemRow &row : vocabulary.items)
        m_commands.append({row.spoken, [this, &row](QString &text, Origin) { showItem(row, text); }});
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
    m_speech.fillCommandSetList(environment().folder.path(), m_vocabulary.commandSetPosition);
    readIndex();
    arrangeSlots();
    m_speech.setUp(this, &SceneForm::RC_Recognition);
}

void SceneForm::Form_Unload()
{
    m_speech.shutDown();
}

void SceneForm::readIndex()
{
    const scenes::PictureIndex::Text index = scenes::PictureIndex::read(environment().folder.file(u"pictext.ini"_s));
    m_picText = index.text;
    if (!index.problem.isEmpty())
        reportDataProblem(index.problem);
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
    m_pictureArea = QRect();
    for (int i = 0; i < 9; ++i)
        m_pictureArea |= Image7(i)->geometry();
}

QImage SceneForm::fitted(const QImage &picture, int slot) const
{
    // A slot takes its picture's size at its own corner, as long as the picture stays within
    // the grid of pictures; a bigger one would cover the stage's commands, so it is made
    // to fit the slot as designed.
    const ImageControl *target = Image7(slot);
    if (m_pictureArea.contains(QRect(target->pos(), picture.size())))
        return picture;
    return picture.scaled(design::SlotSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void SceneForm::ShowItemPictures(const QString &word)
{
    const scenes::PictureIndex::Lookup entry = scenes::PictureIndex::find(m_picText, word);
    if (!entry.found) {
        reportDataProblem(entry.problem);
        return;
    }
    const QString folder = u"999/"_s + scenes::PictureIndex::folderName(entry.folder) + u'/';
    for (int k = 1; k <= 9; ++k) {
        const scenes::PictureFile::Picture picture =
            scenes::PictureFile::read(environment().folder.file(folder + QString::number(k) + u".gif"_s));
        if (!picture.problem.isEmpty()) {
            // This slot and the ones after it keep what they showed.
            reportDataProblem(picture.problem);
            return;
        }
        Picture1()->setPicture(QPixmap::fromImage(fitted(picture.image, k - 1)));
        Image7(k - 1)->setPicture(Picture1()->picture());
    }
}

void SceneForm::reportDataProblem(const QString &problem)
{
    qWarning("%s", qUtf8Printable(problem));
    if (m_dataProblemShown)
        return;
    m_dataProblemShown = true;
    environment().messages.show(u"图片数据有问题，请家长检查程序文件夹里的 pictext.ini 和 999 文件夹：\n"_s + problem,
                                QString(), MessageSink::Icon::None);
}

void SceneForm::RC_Recognition(int, const QVariant &, int, const speech::RecoResult &Result)
{
    runCommand(Result.GetText(0, -1, true), Origin::Said);
}

void SceneForm::runCommand(const QString &word, Origin origin)
{
    // Every row is compared with the text as the rows before left it.
    QString text = word;
    for (const Command &row : std::as_const(m_commands)) {
        if (text == row.word)
            row.action(text, origin);
    }
}

void SceneForm::showItem(const scenes::ItemRow &row, QString &text)
{
    if (row.picturesFirst) {
        ShowItemPictures(row.lookedUp);
        Label1()->setText(text);
    } else {
        Label1()->setText(text);
        text = row.lookedUp;
        ShowItemPictures(text);
    }
}

void SceneForm::returnToMenu()
{
    Navigation &screens = environment().navigation;
    screens.show(ScreenId::Form1);
    screens.hide(m_vocabulary.screen);
    screens.unload(m_vocabulary.screen);
}

void SceneForm::exitGame()
{
    Navigation &screens = environment().navigation;
    screens.unload(ScreenId::Form1);
    screens.unload(m_vocabulary.screen);
}

void SceneForm::openHelp(Origin origin)
{
    Navigation &screens = environment().navigation;
    if (origin == Origin::Clicked && m_vocabulary.helpClickHidesFirst) {
        screens.hide(m_vocabulary.screen);
        screens.show(ScreenId::help);
    } else {
        screens.show(ScreenId::help);
        screens.hide(m_vocabulary.screen);
    }
    screens.unload(m_vocabulary.screen);
}
