// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "core/ParentNotes.h"
#include "scenes/SceneForm.h"
#include "ui/ListeningSign.h"

#include <QBuffer>
#include <QSignalSpy>

// The notes for the parent stay true: a problem fixed while the game runs takes its note
// away, and with the last one the "!" goes.
class TestParentNotes : public QObject
{
    Q_OBJECT

    static QByteArray picture()
    {
        QImage image(109, 120, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QString joined(Game &game) { return game.notes().notes().join(u'\n'); }

private Q_SLOTS:
    void keyedNotes()
    {
        ParentNotes notes;
        QSignalSpy changed(&notes, &ParentNotes::changed);
        notes.set(u"999/70"_s, u"缺第 3–9 张图片"_s);
        notes.set(u"999/70"_s, u"缺第 4–9 张图片"_s); // the same problem, smaller: one note
        notes.add(u"听不到“老虎”"_s);
        QCOMPARE(notes.notes(), (QStringList{u"缺第 4–9 张图片"_s, u"听不到“老虎”"_s}));
        notes.set(u"999/70"_s, u"缺第 4–9 张图片"_s); // nothing new
        QCOMPARE(changed.size(), 3);
        notes.clearOthers(u"999/"_s, {});
        QCOMPARE(notes.notes(), QStringList{u"听不到“老虎”"_s});
        notes.clear(u"听不到“老虎”"_s);
        QVERIFY(notes.notes().isEmpty());
        QCOMPARE(changed.size(), 5);
    }

    void aFixedProblemLeavesItsNote()
    {
        GameFixture game;
        // The parent's index sends 老虎 to their own folder, which has two of its nine pictures,
        // and 黑熊 is written as no entry at all.
        game.folder.writeUsers(u"pictext.ini"_s, "; own\n[70.老虎]\n黑熊=4\n"_ba);
        for (int k = 1; k <= 2; ++k)
            game.folder.writeUsers(u"999/70/%1.png"_s.arg(k), picture());
        game.game->start();
        QTRY_VERIFY2(joined(*game.game).contains(u"999/70：缺第 3–9 张图片"_s), qPrintable(joined(*game.game)));
        QVERIFY2(joined(*game.game).contains(u"pictext.ini 第 3 行：“黑熊=4”既不是条目也不是注释"_s), qPrintable(joined(*game.game)));

        // While the game runs the parent adds the seven pictures: the note goes without a
        // screen being opened, from the folder's change alone.
        for (int k = 3; k <= 9; ++k)
            game.folder.writeUsers(u"999/70/%1.png"_s.arg(k), picture());
        QTRY_VERIFY_WITH_TIMEOUT(!joined(*game.game).contains(u"缺第"_s), 5000);
        QVERIFY(joined(*game.game).contains(u"黑熊=4"_s));

        // ... and mends the index; opening a screen checks again at once.
        writePictures(game.folder, 4);
        game.folder.writeUsers(u"pictext.ini"_s, "; own\n[70.老虎]\n[4.黑熊]\n"_ba);
        game.screens().show(u"Form2"_s);
        QVERIFY2(!joined(*game.game).contains(u"黑熊"_s), qPrintable(joined(*game.game)));
        // The other words of the scenes are not in this index of two entries: they remain,
        // summed up past a few.
        QVERIFY2(joined(*game.game).contains(u"请运行 miraduoka --check"_s), qPrintable(joined(*game.game)));
        QVERIFY(game.game->notes().notes().size() <= Game::MostCheckNotes + 1);

        // With every word in it, nothing is left, and the sign's "!" goes with the last note.
        QFile build(QStringLiteral(PROGRAM_DIR "/pictext.ini"));
        QVERIFY(build.open(QIODevice::ReadOnly));
        QString full = QString::fromUtf8(recode(build.readAll(), "UTF-8", "GBK")).replace(u"[1.老虎]"_s, u"[70.老虎]"_s);
        for (int n = 2; QFileInfo::exists(QStringLiteral(PROGRAM_DIR "/999/%1").arg(n)); ++n)
            writePictures(game.folder, n);
        game.folder.writeUsers(u"pictext.ini"_s, full.toUtf8());
        game.screens().show(u"Form1"_s);
        QVERIFY2(game.game->notes().notes().isEmpty(), qPrintable(joined(*game.game)));
        auto *scene = qobject_cast<SceneForm *>(game.screens().find(u"Form2"_s));
        QVERIFY(scene);
        QVERIFY(!scene->listeningSign()->note().contains(u"请家长看一看"_s));
    }

    // A scene's own note for an entry's pictures is the same note as the check's, and goes
    // when the pictures are mended.
    void aScenesNoteOfAnEntryIsCheckedAgain()
    {
        GameFixture game;
        game.folder.writeUsers(u"pictext.ini"_s, "[70.老虎]\n"_ba);
        for (int k = 1; k <= 9; ++k)
            game.folder.writeUsers(u"999/70/%1.png"_s.arg(k), k == 4 ? "no picture"_ba : picture());
        game.game->start();
        game.game->notes().set(ParentNotes::entryKey(u"70"_s), u"999/70：第 4 张读不了"_s);
        game.screens().show(u"Form2"_s);
        QVERIFY2(joined(*game.game).contains(u"第 4 张"_s), qPrintable(joined(*game.game)));
        game.folder.writeUsers(u"999/70/4.png"_s, picture());
        game.screens().show(u"Form1"_s);
        QVERIFY2(!joined(*game.game).contains(u"999/70"_s), qPrintable(joined(*game.game)));
    }

    void aSetThatReplacesNoneIsNoted()
    {
        GameFixture game;
        game.folder.writeUsers(u"0_mine.xml"_s, commandSet({u"退出"_s}));
        game.game->start();
        QVERIFY2(joined(*game.game).contains(u"0_mine.xml：这个命令集没有用上"_s), qPrintable(joined(*game.game)));
    }

    void settingsNotes()
    {
        GameFixture game;
        game.game->setSettingsNotes({u"miraduoka.ini:1: sounds 的值“maybe”既不是 on 也不是 off"_s});
        QCOMPARE(game.game->notes().notes().size(), 1);
        game.game->setSettingsNotes({});
        QVERIFY(game.game->notes().notes().isEmpty());
    }
};

QTEST_MAIN(TestParentNotes)
#include "tst_ParentNotes.moc"
