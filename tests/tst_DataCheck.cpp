// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"
#include "support/PictureFixtures.h"

#include "app/DataCheck.h"

#include <QProcess>

#include <sys/stat.h>

// miraduoka --check: the build's own program folder is well; each kind of parent's slip, put
// in a user's folder over it, is named once, where the parent fixes it, with its line, and
// the exit status says what a script needs to know.
class TestDataCheck : public QObject
{
    Q_OBJECT

    static QString programDir() { return QStringLiteral(PROGRAM_DIR); }

    static QByteArray buildFile(const QString &name)
    {
        QFile f(programDir() + u'/' + name);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("the build has no %s", qPrintable(name));
        return f.readAll();
    }
    // The build's index as UTF-8 text, the way a parent's editor shows a converted copy.
    static QString buildIndex() { return QString::fromUtf8(recode(buildFile(u"pictext.ini"_s), "UTF-8", "GBK")); }

    static QString said(const QList<DataProblem> &problems)
    {
        QString out;
        for (const DataProblem &p : problems)
            out += problemLine(p) + u'\n';
        return out;
    }

    struct Run
    {
        int status;
        QString out;
    };
    static Run check(const QStringList &arguments)
    {
        QProcess process;
        process.start(programDir() + u"/miraduoka"_s, QStringList{u"--check"_s} + arguments);
        if (!process.waitForFinished(60000))
            return {-1, QString()};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    }

private Q_SLOTS:
    void theBuildsDataIsWell()
    {
        const QList<DataProblem> problems = findDataProblems(ProgramFolder(programDir()));
        QVERIFY2(problems.isEmpty(), qPrintable(said(problems)));
    }

    void namesEachProblem_data()
    {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("file");  // where the problem is named, in the user's folder
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");  // part of the text; empty: all is well
        QTest::addColumn<int>("status");
        QTest::newRow("nothing wrong") << u"none"_s << QString() << 0 << QString() << 0;
        QTest::newRow("a line that is no entry") << u"黑熊=4"_s << u"pictext.ini"_s << 5 << u"“黑熊=4”既不是条目也不是注释"_s << 1;
        QTest::newRow("...which sends its word to the entry before it")
            << u"黑熊=4"_s << u"pictext.ini"_s << 5 << u"孩子说“黑熊”时看到的是 999/3 的图片"_s << 1;
        QTest::newRow("a word before its own entry") << u"comment"_s << u"pictext.ini"_s << 1
                                                      << u"“老虎”最先出现在这一行，在它自己的条目（第 2 行）前面"_s << 1;
        QTest::newRow("a word with two entries") << u"twice"_s << u"pictext.ini"_s << 4
                                                  << u"“老虎”有两个条目（第 2 行和第 4 行）"_s << 1;
        QTest::newRow("an entry number that is no number") << u"[x.老虎]"_s << u"pictext.ini"_s << 2 << u"不是数字"_s << 1;
        QTest::newRow("an entry with two of nine pictures")
            << u"two pictures"_s << u"999/70"_s << 0 << u"缺第 3–9 张图片（pictext.ini 第 2 行的“老虎”）"_s << 1;
        QTest::newRow("a picture that is no picture")
            << u"garbled picture"_s << u"999/70"_s << 0 << u"第 4 张图片无法显示：这不是 GIF、PNG 或 JPEG 图片"_s << 1;
        // The reader's own reason, as the game's note gives it, though it names a format.
        QTest::newRow("an SVG under a picture's name")
            << u"svg picture"_s << u"999/70"_s << 0 << u"第 4 张图片无法显示：这是 SVG 图画"_s << 1;
        QTest::newRow("a progressive JPEG whose last scan repeats")
            << u"repeated scans"_s << u"999/70"_s << 0 << u"第 4 张图片无法显示：这张 JPEG 图片要一遍又一遍地解码"_s << 1;
        QTest::newRow("nine refused for one reason make one sentence")
            << u"nine svg"_s << u"999/70"_s << 0 << u"第 1–9 张图片无法显示：这是 SVG 图画或网页之类的文字，游戏只显示 GIF、PNG 和 JPEG 图片（pictext.ini"_s << 1;
        QTest::newRow("an index in neither GBK nor UTF-8") << u"bad index"_s << u"pictext.ini"_s << 0 << u"GBK"_s << 1;
        QTest::newRow("a command set that is no XML") << u"broken set"_s << u"3_plants.xml"_s << 2 << u"不能用"_s << 1;
        QTest::newRow("a word of the scene missing from its set")
            << u"set without 苹果"_s << u"3_plants.xml"_s << 0 << u"没有“苹果”"_s << 1;
        QTest::newRow("a reading the game cannot use") << u"PRON"_s << u"2_animals.xml"_s << 9 << u"hei1 xxx2"_s << 1;
        QTest::newRow("a set that replaces none") << u"0_mine.xml"_s << u"0_mine.xml"_s << 0 << u"没有用上"_s << 1;
        QTest::newRow("a set in capitals replaces the program's") << u"1_MAIN.XML"_s << QString() << 0 << QString() << 0;
        QTest::newRow("a set in capitals beside one of the very name")
            << u"1_MAIN.XML"_s << u"1_MAIN.XML"_s << 0 << u"没有用上：1_main 只能有一个，用的是 1_main.xml"_s << 1;
        QTest::newRow("a named pipe as the font")
            << u"fifo font"_s << u"fonts/MaShanZheng-Regular.ttf"_s << 0 << u"命名管道"_s << 1;
        QTest::newRow("a font that is no font")
            << u"garbled font"_s << u"fonts/MaShanZheng-Regular.ttf"_s << 0 << u"不是能用的字体文件"_s << 1;
    }
    void namesEachProblem()
    {
        QFETCH(QString, slip);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        QFETCH(int, status);
        ProgramFolderFixture own;
        // The user's index (UTF-8) sends 老虎 to a folder of the user's own, the rest to the
        // build's: line 1 a comment, line 2 [70.老虎], line 3 [2.狮子], 4 [3.猎豹], 5 [4.黑熊].
        QString index = buildIndex();
        index.replace(u"[1.老虎]"_s, u"[70.老虎]"_s);
        if (slip == u"黑熊=4")
            index.replace(u"[4.黑熊]"_s, u"黑熊=4"_s);
        if (slip == u"comment")
            index.replace(0, index.indexOf(u'\n'), u"; 老虎的新图片"_s);
        if (slip == u"twice")
            index.replace(u"[3.猎豹]"_s, u"[3.老虎]"_s);
        if (slip == u"[x.老虎]")
            index.replace(u"[70.老虎]"_s, u"[x.老虎]"_s);
        own.writeUsers(u"pictext.ini"_s, slip == u"bad index" ? "[70.\xFF\xFE]\n"_ba : index.toUtf8());
        for (int k = 1; k <= 9; ++k) {
            if (slip == u"two pictures" && k > 2)
                continue;
            QByteArray picture = buildFile(u"999/1/%1.gif"_s.arg(k));
            if (slip == u"garbled picture" && k == 4)
                picture = "no picture";
            if ((slip == u"svg picture" && k == 4) || slip == u"nine svg")
                picture = picturefixtures::nestedUseSvg();
            if (slip == u"repeated scans" && k == 4)
                picture = picturefixtures::progressiveJpegWithRepeatedScan({64, 64}, 200);
            own.writeUsers(u"999/70/%1.gif"_s.arg(k), picture);
        }
        if (slip == u"broken set")
            own.writeUsers(u"3_plants.xml"_s, "<GRAMMAR>\n<RULE");
        if (slip == u"set without 苹果")
            own.writeUsers(u"3_plants.xml"_s, commandSet({u"葡萄"_s, u"退出"_s, u"返回"_s, u"帮助"_s}));
        if (slip == u"PRON")
            own.writeUsers(u"2_animals.xml"_s, buildFile(u"2_animals.xml"_s).replace("<P>老虎</P>", "<P PRON=\"hei1 xxx2\">老虎</P>"));
        if (slip == u"0_mine.xml" || slip == u"1_MAIN.XML")
            own.writeUsers(slip, buildFile(u"1_main.xml"_s));
        if (slip == u"1_MAIN.XML" && !file.isEmpty())
            own.writeUsers(u"1_main.xml"_s, buildFile(u"1_main.xml"_s));
        if (slip == u"fifo font") {
            QDir().mkpath(own.userDir.filePath(u"fonts"_s));
            QCOMPARE(mkfifo(QFile::encodeName(own.userDir.filePath(file)).constData(), 0644), 0);
        }
        if (slip == u"garbled font")
            own.writeUsers(file, "no font at all");
        QVERIFY2(slip != u"PRON" || lineOfPron(own.userDir.filePath(file)) == line, "the fixture's line moved");

        const QList<DataProblem> problems = findDataProblems(ProgramFolder(programDir(), own.userDir.path()));
        if (says.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(said(problems)));
        } else {
            const auto named = std::count_if(problems.cbegin(), problems.cend(), [&](const DataProblem &p) {
                return p.file == own.userDir.filePath(file) && p.line == line && p.text.contains(says);
            });
            QVERIFY2(named == 1, qPrintable(said(problems)));
            // Plain Chinese: the system's English words go to the log.
            for (const DataProblem &p : problems)
                QVERIFY2(!p.text.contains(u"No such"_s) && !p.text.contains(u"format"_s), qPrintable(problemLine(p)));
        }

        // As a parent runs it.
        const Run run = check({own.userDir.path()});
        QCOMPARE(run.status, status);
        if (!says.isEmpty())
            QVERIFY2(run.out.contains(own.userDir.filePath(file) + (line ? u":%1"_s.arg(line) : QString()) + u": "_s), qPrintable(run.out));
    }

    // Each entry's pictures make one line, however many are missing, and the line names the
    // folder the entry's pictures come from.
    void oneLinePerEntry()
    {
        ProgramFolderFixture own;
        QString index = buildIndex();
        index.replace(u"[1.老虎]"_s, u"[70.老虎]"_s);
        own.writeUsers(u"pictext.ini"_s, index.toUtf8());
        const QList<DataProblem> problems = datacheck::checkIndex(ProgramFolder(programDir(), own.userDir.path()));
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().file, own.userDir.filePath(u"999/70"_s));
        QVERIFY2(problems.front().text.startsWith(u"没有图片"_s), qPrintable(problems.front().text));
    }

    // Without the speech model the game is played by mouse: --check says so.
    void aMissingSpeechModel()
    {
        QTemporaryDir bare;
        const QList<DataProblem> problems = datacheck::checkSpeechModel(ProgramFolder(bare.path()));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.front().text.contains(u"语音识别模型没能载入"_s), qPrintable(problems.front().text));
        QVERIFY(datacheck::checkSpeechModel(ProgramFolder(programDir())).isEmpty());
    }

    // A voice-activity model swapped for another valid ONNX file: the library would end the
    // game on it, so --check tries it as the game does and names it.
    void aSwappedVoiceActivityModel()
    {
        QTemporaryDir folder;
        const QDir program(programDir());
        QVERIFY(QDir(folder.path()).mkpath(u"models/silero-vad"_s));
        QVERIFY(QFile::link(program.filePath(u"lib"_s), folder.filePath(u"lib"_s)));
        QVERIFY(QFile::link(program.filePath(u"models/kws-zh"_s), folder.filePath(u"models/kws-zh"_s)));
        QVERIFY(QFile::copy(program.filePath(u"models/kws-zh/joiner-epoch-12-avg-2-chunk-16-left-64.int8.onnx"_s),
                            folder.filePath(u"models/silero-vad/silero_vad.onnx"_s)));
        const QList<DataProblem> problems = datacheck::checkSpeechModel(ProgramFolder(folder.path()));
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.front().file, folder.filePath(u"models/silero-vad/silero_vad.onnx"_s));
        QVERIFY2(problems.front().text.contains(u"语音活动模型没能载入"_s), qPrintable(problems.front().text));
    }

    void numberRanges_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QList<int>{4} << u"4"_s;
        QTest::newRow("a run") << QList<int>{3, 4, 5, 6, 7, 8, 9} << u"3–9"_s;
        QTest::newRow("two apart and a pair") << QList<int>{2, 5, 7, 8} << u"2、5、7、8"_s;
        QTest::newRow("runs") << QList<int>{1, 2, 3, 6, 7, 8, 9} << u"1–3、6–9"_s;
    }
    void numberRanges()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QString, text);
        QCOMPARE(datacheck::numberRanges(numbers), text);
    }

    void aFolderThatCannotBeChecked_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("says");
        QTest::newRow("not there") << u"/nonexistent/miraduokaa"_s << u"不存在"_s;
        QTest::newRow("a file") << QStringLiteral(PROGRAM_DIR "/pictext.ini") << u"不是文件夹"_s;
        QTest::newRow("a device") << u"/dev/null"_s << u"不是文件夹"_s;
    }
    void aFolderThatCannotBeChecked()
    {
        QFETCH(QString, folder);
        QFETCH(QString, says);
        const Run run = check({folder});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.out.contains(says), qPrintable(run.out));
        QVERIFY2(!run.out.contains(u"一切正常"_s), qPrintable(run.out));
    }

    // Without FOLDER: a parent's folder that is not there is no problem (the program folder is
    // checked alone); something else under its name cannot be checked.
    void theParentsOwnFolder()
    {
        QTemporaryDir home;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        process.setProcessEnvironment(environment);
        process.start(programDir() + u"/miraduoka"_s, {u"--check"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QFile file(home.filePath(u"miraduoka"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        process.start(programDir() + u"/miraduoka"_s, {u"--check"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("不是文件夹"));
    }

private:
    static int lineOfPron(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = f.readAll();
        return int(bytes.left(bytes.indexOf("PRON")).count('\n')) + 1;
    }
};

QTEST_MAIN(TestDataCheck)
#include "tst_DataCheck.moc"
