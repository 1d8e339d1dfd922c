#include "support/SpeechKit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// The recognize tool: WAV files through the game's own speech path, one line per file.
class TestRecognize : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QString program() { return QStringLiteral(PROGRAM_DIR "/recognize"); }
    static QString commandSet(const QString &name) { return QStringLiteral(PROGRAM_DIR "/") + name; }

    // Runs the tool; its standard output, and its exit code in *code.
    static QString run(const QStringList &arguments, int *code, QString *errors = nullptr)
    {
        QProcess tool;
        tool.start(program(), arguments);
        if (!tool.waitForFinished(120000))
            return u"(did not finish)"_s;
        *code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        if (errors)
            *errors = QString::fromUtf8(tool.readAllStandardError());
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QString clip(const QString &name, const QString &pinyin)
    {
        QList<float> samples = testkit::silence(0.5);
        if (!pinyin.isEmpty())
            samples += testkit::synthesize(pinyin);
        samples += testkit::silence(1.5);
        const QString path = m_dir.filePath(name);
        testkit::writeWav(path, samples, 16000);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        REQUIRE_SPEECH_PART(QFile::exists(QStringLiteral(PROGRAM_DIR "/models/kws-zh/tokens.txt")),
                            "the keyword model is missing from the program folder");
    }

    void printsWhatEachFileSays()
    {
        const QString help = clip(u"help.wav"_s, u"bang1 zhu4"_s);
        const QString tiger = clip(u"tiger.wav"_s, u"lao3 hu3"_s);
        const QString quiet = clip(u"quiet.wav"_s, QString());
        int code = -1;
        const QString out = run({commandSet(u"1_main.xml"_s), commandSet(u"2_animals.xml"_s), u"--"_s, help, tiger, quiet},
                                &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, help + u"\t帮助\n"_s + tiger + u"\t老虎\n"_s + quiet + u"\t\n"_s);
    }

    void refusesWhatItCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("no files") << QStringList{commandSet(u"1_main.xml"_s)} << 2 << u"usage"_s;
        QTest::newRow("an unknown option") << QStringList{u"--loud"_s, commandSet(u"1_main.xml"_s), u"--"_s, u"a.wav"_s}
                                           << 2 << u"usage"_s;
        QTest::newRow("a command set that is not one")
            << QStringList{QStringLiteral(PROGRAM_DIR "/pictext.ini"), u"--"_s, u"a.wav"_s} << 1 << u"pictext.ini"_s;
        QTest::newRow("no model there") << QStringList{u"--model"_s, u"/nonexistent"_s, commandSet(u"1_main.xml"_s),
                                                       u"--"_s, u"a.wav"_s}
                                        << 1 << u"/nonexistent"_s;
    }
    void refusesWhatItCannotUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        int exitCode = -1;
        QString errors;
        run(arguments, &exitCode, &errors);
        QCOMPARE(exitCode, code);
        QVERIFY2(errors.contains(says), qPrintable(errors));
    }

    // Values that are no numbers before a word (a broken device or file) do not deafen it.
    void hearsAWordAfterNonNumbers()
    {
        QList<float> word(160, std::numeric_limits<float>::quiet_NaN());
        word += testkit::silence(0.5) + testkit::synthesize(u"lao3 hu3"_s) + testkit::silence(1.5);
        // At twice the rate, so that the way down to 16 kHz meets the NaNs as well.
        QList<float> samples;
        for (float x : std::as_const(word))
            samples << x << x;
        const QString path = m_dir.filePath(u"nan.wav"_s);
        testkit::writeWav(path, samples, 32000, testkit::WavFormat::Float32);
        int code = -1;
        const QString out = run({commandSet(u"2_animals.xml"_s), u"--"_s, path}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, path + u"\t老虎\n"_s);
    }

    // A file it cannot read is named, and the others are still heard.
    void unreadableFileIsNamed()
    {
        const QString tiger = clip(u"tiger.wav"_s, u"lao3 hu3"_s);
        int code = -1;
        QString errors;
        const QString missing = m_dir.filePath(u"missing.wav"_s);
        const QString out = run({commandSet(u"2_animals.xml"_s), u"--"_s, missing, tiger}, &code, &errors);
        QCOMPARE(code, 0);
        QCOMPARE(out, missing + u"\t\n"_s + tiger + u"\t老虎\n"_s);
        QVERIFY2(errors.contains(u"missing.wav"_s), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestRecognize)
#include "tst_recognize.moc"
