// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/SpeechKit.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A program folder for recognize with some of its parts damaged: the program is copied (it
// finds its parts beside its real file), everything else is linked to the build's own
// files, except what a case replaces or takes away.
class DamagedFolder
{
public:
    DamagedFolder()
    {
        const QDir built(QStringLiteral(PROGRAM_DIR));
        QVERIFY(QFile::copy(built.filePath(u"recognize"_s), path(u"recognize"_s)));
        QVERIFY(QFile::setPermissions(path(u"recognize"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QDir dir(m_dir.path());
        QVERIFY(dir.mkpath(u"lib"_s) && dir.mkpath(u"models/kws-zh"_s));
        const QStringList parts = QStringList{u"models/pinyin-zh.txt"_s}
            + prefixed(u"lib/"_s, QDir(built.filePath(u"lib"_s)).entryList(QDir::Files))
            + prefixed(u"models/kws-zh/"_s, QDir(built.filePath(u"models/kws-zh"_s)).entryList(QDir::Files))
            + built.entryList({u"*.xml"_s}, QDir::Files);
        for (const QString &part : parts)
            QVERIFY(QFile::link(built.filePath(part), path(part)));
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString program() const { return path(u"recognize"_s); }

    void remove(const QString &relative) { QVERIFY(QFile::remove(path(relative))); }
    void replace(const QString &relative, const QByteArray &bytes)
    {
        QFile::remove(path(relative));
        QFile f(path(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray builtFile(const QString &relative)
    {
        QFile f(QStringLiteral(PROGRAM_DIR "/") + relative);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("the build makes %s", qPrintable(relative));
        return f.readAll();
    }

private:
    static QStringList prefixed(const QString &prefix, QStringList names)
    {
        for (QString &n : names)
            n.prepend(prefix);
        return names;
    }
    QTemporaryDir m_dir;
};

} // namespace

// The recognize tool: WAV files through the game's own speech path, one line per file.
class TestRecognize : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QString program() { return QStringLiteral(PROGRAM_DIR "/recognize"); }
    static QString commandSet(const QString &name) { return QStringLiteral(PROGRAM_DIR "/") + name; }

    // Runs the tool; its standard output, and its exit code in *code (-1 when it crashed).
    static QString run(const QStringList &arguments, int *code, QString *errors = nullptr,
                       const QString &executable = program())
    {
        QProcess tool;
        tool.start(executable, arguments);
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

    // Rules switched off by name: 老虎 at the start of a sentence is part of other talk, kept
    // out by talk-after, and heard once that rule is off; a word said alone passes either way.
    void hearsWithRulesSwitchedOff_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("without");
        QTest::addColumn<QString>("heard");
        const QString sentence = u"lao3 hu3 zai4 shan1 shang4 pao3 lai2 pao3 qu4"_s;
        QTest::newRow("a sentence, every rule on") << sentence << QString() << QString();
        QTest::newRow("a sentence, without talk-after") << sentence << u"talk-after"_s << u"老虎"_s;
        QTest::newRow("a word alone, without lead and talk-after") << u"lao3 hu3"_s << u"lead,talk-after"_s << u"老虎"_s;
    }
    void hearsWithRulesSwitchedOff()
    {
        QFETCH(QString, said);
        QFETCH(QString, without);
        QFETCH(QString, heard);
        const QString file = clip(u"said.wav"_s, said);
        QStringList arguments;
        if (!without.isEmpty())
            arguments << u"--without"_s << without;
        arguments << commandSet(u"2_animals.xml"_s) << u"--"_s << file;
        int code = -1;
        const QString out = run(arguments, &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, file + u"\t"_s + heard + u"\n"_s);
    }

    void refusesWhatItCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("no files") << QStringList{commandSet(u"1_main.xml"_s)} << 2 << u"usage"_s;
        QTest::newRow("an unknown option") << QStringList{u"--loud"_s, commandSet(u"1_main.xml"_s), u"--"_s, u"a.wav"_s}
                                           << 2 << u"usage"_s;
        QTest::newRow("a rule that is none") << QStringList{u"--without"_s, u"lead,loudness"_s, commandSet(u"1_main.xml"_s),
                                                    u"--"_s, u"a.wav"_s}
                                     << 2 << u"\"loudness\""_s;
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

    // A set-up that can never hear anything ends the tool with the reason at once, rather
    // than leaving it waiting or printing empty results as if nothing had been said.
    void cannotHearEndsWithAReason_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("commandSet");
        QTest::addColumn<QString>("says"); // part of what it writes to standard error

        QTest::newRow("no word of the command set can be said") << QString() << u"hello.xml"_s << u"hello"_s;
        QTest::newRow("no pinyin table") << u"remove models/pinyin-zh.txt"_s << u"2_animals.xml"_s << u"拼音表"_s;
        QTest::newRow("a model that does not load")
            << u"garble models/kws-zh/encoder-epoch-12-avg-2-chunk-16-left-64.int8.onnx"_s << u"2_animals.xml"_s
            << u"encoder"_s;
        // The speech library ends the process itself when the model's tokens do not have what
        // it needs.
        QTest::newRow("tokens.txt emptied") << u"empty models/kws-zh/tokens.txt"_s << u"2_animals.xml"_s
                                            << u"tokens.txt"_s;
        QTest::newRow("tokens.txt of random bytes") << u"garble models/kws-zh/tokens.txt"_s << u"2_animals.xml"_s
                                                    << u"tokens.txt"_s;
        QTest::newRow("tokens.txt without a token the spotter needs")
            << u"drop A from models/kws-zh/tokens.txt"_s << u"2_animals.xml"_s << u"tokens.txt"_s;
        // A model file swapped for another of the model's files: the library crashes on an
        // encoder of no known kind, and ends the process on a decoder without its vocabulary.
        QTest::newRow("the encoder swapped for the decoder")
            << u"swap models/kws-zh/encoder-epoch-12-avg-2-chunk-16-left-64.int8.onnx"_s << u"2_animals.xml"_s
            << u"crashed"_s;
        QTest::newRow("the decoder swapped for the joiner")
            << u"swap models/kws-zh/decoder-epoch-12-avg-2-chunk-16-left-64.onnx"_s << u"2_animals.xml"_s
            << u"ended"_s;
        QTest::newRow("tokens.txt cut to its first seven lines")
            << u"cut models/kws-zh/tokens.txt"_s << u"2_animals.xml"_s << u"老虎"_s;
        // A copy cut short crashed the loader (SIGBUS) before any check.
        QTest::newRow("onnxruntime cut short") << u"halve lib/libonnxruntime.so"_s << u"2_animals.xml"_s
                                               << u"libonnxruntime.so"_s;
        QTest::newRow("the C API cut short") << u"halve lib/libsherpa-onnx-c-api.so"_s << u"2_animals.xml"_s
                                             << u"libsherpa-onnx-c-api.so"_s;
    }
    void cannotHearEndsWithAReason()
    {
        QFETCH(QString, damage);
        QFETCH(QString, commandSet);
        QFETCH(QString, says);
        DamagedFolder folder;
        folder.replace(u"hello.xml"_s, R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><P>hello</P></RULE></GRAMMAR>)"_ba);
        const QString part = damage.section(u' ', -1);
        if (damage.startsWith(u"remove "_s)) {
            folder.remove(part);
        } else if (damage.startsWith(u"garble "_s)) {
            QByteArray noise(4096, '\0');
            QRandomGenerator random(7);
            for (char &c : noise)
                c = char(random.bounded(256));
            folder.replace(part, noise);
        } else if (damage.startsWith(u"empty "_s)) {
            folder.replace(part, QByteArray());
        } else if (damage.startsWith(u"halve "_s)) {
            const QByteArray whole = DamagedFolder::builtFile(part);
            folder.replace(part, whole.left(whole.size() / 2));
        } else if (damage.startsWith(u"swap "_s)) {
            const QString other = part.contains(u"encoder"_s)
                ? u"models/kws-zh/decoder-epoch-12-avg-2-chunk-16-left-64.onnx"_s
                : u"models/kws-zh/joiner-epoch-12-avg-2-chunk-16-left-64.int8.onnx"_s;
            folder.replace(part, DamagedFolder::builtFile(other));
        } else if (damage.startsWith(u"cut "_s)) {
            folder.replace(part, DamagedFolder::builtFile(part).split('\n').mid(0, 7).join('\n') + '\n');
        } else if (damage.startsWith(u"drop A "_s)) {
            // Without the line "A 3", and the numbers after it closed up.
            QByteArrayList kept;
            for (const QByteArray &line : DamagedFolder::builtFile(part).split('\n')) {
                if (line.isEmpty() || line.startsWith("A "))
                    continue;
                kept << line.split(' ').front() + ' ' + QByteArray::number(kept.size());
            }
            folder.replace(part, kept.join('\n') + '\n');
        }
        int code = -1;
        QString errors;
        const QString out = run({folder.path(commandSet), u"--"_s, clip(u"quiet.wav"_s, QString())}, &code, &errors,
                                folder.program());
        QVERIFY2(code == 1, qPrintable(u"exit code %1, output: %2%3"_s.arg(code).arg(out, errors)));
        QVERIFY2(errors.contains(says), qPrintable(errors));
        QVERIFY2(out.isEmpty(), qPrintable(out));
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
