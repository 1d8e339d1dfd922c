// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OwnPictures.h"

#include "AppLog.h"
#include "DataCheck.h"
#include "core/DataFile.h"
#include "scenes/PictureFile.h"
#include "scenes/PictureIndex.h"
#include "scenes/Scenes.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ownpictures {

namespace {

struct Word
{
    QString spoken;
    QString lookedUp; // what the index is searched for (豹子 shows 猎豹)
};

std::optional<Word> sceneWord(const QString &word)
{
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &item : scene.items) {
            if (item.spoken == word || item.lookedUp == word)
                return Word{item.spoken, item.lookedUp};
        }
    }
    return std::nullopt;
}

QStringList allWords()
{
    QStringList words;
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &item : scene.items)
            words << item.spoken;
    }
    return words;
}

// The largest folder number in use anywhere: a new entry takes the next, so that it never
// shares a folder with the program's pictures (missing ones would be filled from them).
qint64 largestNumber(const ProgramFolder &folder, const QString &index)
{
    qint64 largest = 0;
    for (const QString &place : {folder.path(), folder.userPath()}) {
        QDirIterator it(place + u"/999"_s, QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            largest = std::max(largest, it.fileName().toLongLong());
        }
    }
    static const QRegularExpression entry(uR"(\[\s*(\d{1,12})\s*\.)"_s);
    for (auto m = entry.globalMatch(index); m.hasNext();)
        largest = std::max(largest, m.next().captured(1).toLongLong());
    return largest;
}

// The number of the word's own entry in the index ("[70.老虎]"), or empty.
QString ownNumber(const QString &index, const QString &word)
{
    const QRegularExpression own(u"^\\s*\\[\\s*(\\d{1,12})\\s*\\.\\s*"_s + QRegularExpression::escape(word) + u"\\s*\\]\\s*$"_s,
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = own.match(index);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A picture fitted into the slot at the sharpness the game shows it with, never enlarged.
QImage fittedToSlot(const QImage &image)
{
    const QSize most = SlotSize * Sharpness;
    if (image.width() <= most.width() && image.height() <= most.height())
        return image;
    return image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString withEntry(const QString &index, const QString &word, const QString &number)
{
    const QString entry = u"[%1.%2]"_s.arg(number, word);
    const QString lineBreak = index.contains(u"\r\n"_s) ? u"\r\n"_s : u"\n"_s;
    const QRegularExpression own(u"^([ \\t]*)\\[[^.\\]\\n]*\\.\\s*"_s + QRegularExpression::escape(word) + u"\\s*\\]"_s,
                                 QRegularExpression::MultilineOption);
    QString out = index;
    if (const QRegularExpressionMatch m = own.match(out); m.hasMatch()) {
        const qsizetype first = out.indexOf(word);
        if (first >= m.capturedStart() && first < m.capturedEnd()) {
            // Its own entry, where the word is found first: changed in place.
            out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + entry);
            return out;
        }
        // Found first somewhere else: the old entry goes, the new one comes before that place.
        const qsizetype end = out.indexOf(u'\n', m.capturedStart());
        out.remove(m.capturedStart(), (end < 0 ? out.size() : end + 1) - m.capturedStart());
    }
    const qsizetype first = out.indexOf(word);
    out.insert(first < 0 ? 0 : out.lastIndexOf(u'\n', first) + 1, entry + lineBreak);
    return out;
}

Outcome add(const ProgramFolder &folder, const QString &word, const QStringList &files)
{
    Outcome out;
    QStringList said;
    const std::optional<Word> known = sceneWord(word);
    if (!known) {
        out.status = 2;
        out.report = u"“%1”不是游戏里的词，孩子说它时游戏不会显示图片。游戏里的词有：%2\n"_s.arg(word, allWords().join(u"、"_s));
        return out;
    }
    if (files.isEmpty()) {
        out.status = 2;
        out.report = u"没有给图片：用法是 miraduoka --add-pictures %1 照片1.jpg 照片2.png …（最多 9 张）\n"_s.arg(word);
        return out;
    }
    if (folder.userPath().isEmpty() || !QDir().mkpath(folder.userPath())) {
        out.status = 2;
        out.report = u"家长的文件夹 %1 建不起来\n"_s.arg(folder.userPath());
        return out;
    }

    // Read as the game reads them: what the game would refuse is not copied.
    QList<QImage> pictures;
    QStringList taken;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (pictures.size() == MostPictures) {
            said << u"只用前 9 张；其余 %1 张没有加：%2"_s.arg(files.size() - i).arg(files.mid(i).join(u"、"_s));
            break;
        }
        const scenes::PictureFile::Picture picture = scenes::PictureFile::read(QFileInfo(files.at(i)).absoluteFilePath());
        if (!picture.problem.isEmpty()) {
            qCInfo(lcGame, "%s", qUtf8Printable(picture.problem));
            said << u"没有加 %1：游戏读不了这张图片（只能用 GIF、PNG 或 JPEG，最大 4096×4096）"_s.arg(files.at(i));
            continue;
        }
        pictures << fittedToSlot(picture.image);
        taken << files.at(i);
    }
    if (pictures.isEmpty()) {
        out.status = 2;
        out.report = said.join(u'\n') + u"\n一张图片也没有加。\n"_s;
        return out;
    }

    // The parent's index: theirs when there is one, else started from the program's.
    const QString indexPath = folder.userPath() + u"/pictext.ini"_s;
    const bool hadIndex = QFileInfo::exists(indexPath);
    const scenes::PictureIndex::Text index = scenes::PictureIndex::read(hadIndex ? indexPath : folder.programFile(u"pictext.ini"_s));
    if (!index.problem.isEmpty() && index.text.isEmpty() && hadIndex) {
        out.status = 2;
        out.report = index.problem + u"\n请先改好它，或者把它移走再试。\n"_s;
        return out;
    }
    QString number = ownNumber(index.text, known->lookedUp);
    // A folder of the program's would lend its own pictures to the missing ones.
    if (number.isEmpty() || QFileInfo::exists(folder.path() + u"/999/"_s + number))
        number = QString::number(largestNumber(folder, index.text) + 1);
    const QString pictureFolder = folder.userPath() + u"/999/"_s + number;
    QDir().mkpath(pictureFolder);
    // The pictures written before are replaced, whatever their kind.
    {
        QDirIterator it(pictureFolder, QDir::Files);
        static const QRegularExpression slotFile(uR"(^[1-9]\.(gif|png|jpe?g)$)"_s, QRegularExpression::CaseInsensitiveOption);
        while (it.hasNext()) {
            it.next();
            if (slotFile.match(it.fileName()).hasMatch())
                QFile::remove(it.filePath());
        }
    }
    for (qsizetype k = 0; k < pictures.size(); ++k) {
        const QImage &picture = pictures.at(k);
        const bool clear = picture.hasAlphaChannel();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, clear ? "PNG" : "JPEG", clear ? -1 : 92);
        const QString name = pictureFolder + u"/%1.%2"_s.arg(k + 1).arg(clear ? u"png"_s : u"jpg"_s);
        if (const Result<> written = DataFile::write(name, bytes); !written) {
            out.status = 2;
            out.report = said.join(u'\n') + u'\n' + written.problem() + u'\n';
            return out;
        }
    }
    const QString text = withEntry(index.text, known->lookedUp, number);
    if (const Result<> written = DataFile::write(indexPath, text.toUtf8()); !written) {
        out.status = 2;
        out.report = said.join(u'\n') + u'\n' + written.problem() + u'\n';
        return out;
    }
    out.folder = pictureFolder;
    said << u"加好了 %1 张图片：%2 → %3"_s.arg(pictures.size()).arg(taken.join(u"、"_s), pictureFolder);
    said << (hadIndex ? u"图片索引 %1 里“%2”的条目现在是 [%3.%2]（UTF-8）"_s
                      : u"新建了图片索引 %1（UTF-8，从程序的索引抄来），“%2”的条目是 [%3.%2]"_s)
                .arg(indexPath, known->lookedUp, number);

    // What the child will see, as the game would show it.
    const QList<DataProblem> problems = datacheck::checkIndex(folder);
    QStringList ours;
    for (const DataProblem &p : problems) {
        if (p.key == u"999/"_s + number || p.key == u"word:"_s + known->lookedUp || p.key == u"twice:"_s + known->lookedUp)
            ours << problemLine(p);
    }
    if (ours.isEmpty() && pictures.size() == MostPictures)
        said << u"孩子说“%1”时会看到这 9 张图片。"_s.arg(known->spoken);
    else if (ours.isEmpty() || (ours.size() == 1 && pictures.size() < MostPictures && ours.front().contains(u"缺第"_s)))
        said << u"孩子说“%1”时会看到这 %2 张图片；不到 9 张，游戏会给家长一条提醒。"_s.arg(known->spoken).arg(pictures.size());
    else
        said << u"孩子说“%1”时还看不到这些图片：\n%2"_s.arg(known->spoken, ours.join(u'\n'));
    const qsizetype others = problems.size() - ours.size();
    if (others > 0)
        said << u"别的地方还有 %1 个问题：请运行 miraduoka --check"_s.arg(others);
    out.status = ours.isEmpty() || (ours.size() == 1 && ours.front().contains(u"缺第"_s)) ? 0 : 1;
    out.report = said.join(u'\n') + u'\n';
    return out;
}

} // namespace ownpictures
