// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The build installed as a distribution installs it (`cmake --install`, prefix /usr, into a
// temporary root), then checked the way a desktop and a family meet it: the commands, the
// desktop entry with its icon and software-centre data, the whole program folder, the
// licences, and the installed recognize hearing a spoken word.
class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_prefix;  // <root>/usr
    QString m_program; // <root>/usr/lib/miraduoka

    static constexpr auto appId = "io.github.miraduoka.Miraduoka";

    static QString installed(const QString &under, const QString &relative)
    {
        return under + u'/' + relative;
    }

    // A checking tool, or a failure naming the Debian package that brings it.
    static QString requireTool(const QString &name, const QString &package)
    {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
        const QString message = name + u" is missing (Debian package "_s + package + u')';
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return {};
    }

    struct Run
    {
        int exitCode = -1;
        QString output; // standard output and error together
    };
    static Run run(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
            return {-1, program + u" did not finish: "_s + process.errorString()};
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

    // "name  sha256" of every file under a folder, relative to it.
    static QStringList tree(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files << QDir(folder).relativeFilePath(path) + u"  "_s + sha256(path);
        }
        files.sort();
        return files;
    }

    static QString sha256(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return u"(unreadable)"_s;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return QString::fromLatin1(hash.result().toHex());
    }

    static QString readText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The values of one desktop-entry key, e.g. "Categories".
    static QStringList desktopKey(const QString &entry, const QString &key)
    {
        const QRegularExpression line(u"^"_s + QRegularExpression::escape(key) + u"=(.*)$"_s,
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(entry);
        return m.hasMatch() ? m.captured(1).split(u';', Qt::SkipEmptyParts) : QStringList();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.filePath(u"usr"_s);
        m_program = m_prefix + u"/lib/miraduoka"_s;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DESTDIR"_s, m_root.path());
        const Run install = run(u"cmake"_s, {u"--install"_s, QStringLiteral(BUILD_DIR), u"--prefix"_s, u"/usr"_s},
                                environment);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void commandLeadsIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::newRow("the game") << u"miraduoka"_s << u"miraduoka"_s;
        QTest::newRow("the recognize tool") << u"miraduoka-recognize"_s << u"recognize"_s;
    }
    void commandLeadsIntoTheProgramFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        // A link, so the program finds its data beside its real file; relative, so it holds
        // under any root.
        const QFileInfo link(installed(m_prefix, u"bin/"_s + command));
        QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
        QCOMPARE(link.canonicalFilePath(), QFileInfo(installed(m_program, program)).canonicalFilePath());
        QVERIFY(link.isExecutable());
    }

    void desktopEntryIsValidAndComplete()
    {
        const QString validator = requireTool(u"desktop-file-validate"_s, u"desktop-file-utils"_s);
        if (validator.isEmpty())
            return;
        const QString path = installed(m_prefix, u"share/applications/%1.desktop"_s.arg(QLatin1String(appId)));
        const Run validation = run(validator, {path});
        QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));

        const QString entry = readText(path);
        QCOMPARE(desktopKey(entry, u"Name"_s), QStringList{u"米拉多卡"_s});
        QVERIFY(!desktopKey(entry, u"Name[en]"_s).isEmpty());
        QVERIFY(!desktopKey(entry, u"Comment"_s).isEmpty());
        QVERIFY(!desktopKey(entry, u"Comment[en]"_s).isEmpty());
        const QStringList categories = desktopKey(entry, u"Categories"_s);
        // One main category, so that a menu shows the game once.
        QCOMPARE(categories, (QStringList{u"Education"_s, u"KidsGame"_s}));
        // The command it starts and the icon it shows are installed.
        const QStringList exec = desktopKey(entry, u"Exec"_s);
        QCOMPARE(exec.size(), 1);
        QVERIFY2(QFileInfo(installed(m_prefix, u"bin/"_s + exec.first().section(u' ', 0, 0))).isExecutable(),
                 qPrintable(exec.first()));
        QCOMPARE(desktopKey(entry, u"Icon"_s), QStringList{QLatin1String(appId)});
    }

    void iconAtEveryThemeSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << u"%1x%1/apps/%2.png"_s.arg(size).arg(QLatin1String(appId)) << size;
        QTest::newRow("scalable") << u"scalable/apps/%1.svg"_s.arg(QLatin1String(appId)) << 256;
    }
    void iconAtEveryThemeSize()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        const QImage icon(installed(m_prefix, u"share/icons/hicolor/"_s + file));
        QVERIFY2(!icon.isNull(), qPrintable(file));
        QCOMPARE(icon.size(), QSize(size, size));
        // Round, on a clear background: the corners are transparent, the middle is not.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
    }

    // The whole installed tree as a software centre reads it: metainfo, desktop entry, icons.
    void metainfoValidates()
    {
        const QString appstream = requireTool(u"appstreamcli"_s, u"appstream"_s);
        if (appstream.isEmpty())
            return;
        const QString path = installed(m_prefix, u"share/metainfo/%1.metainfo.xml"_s.arg(QLatin1String(appId)));
        QVERIFY(QFile::exists(path));
        const Run validation = run(appstream, {u"validate-tree"_s, u"--no-net"_s, m_prefix});
        QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    }

    // Everything the built game reads is installed, byte for byte.
    void programFolderIsComplete_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("pictures") << u"999"_s;
        QTest::newRow("fonts") << u"fonts"_s;
        QTest::newRow("speech libraries") << u"lib"_s;
        QTest::newRow("models") << u"models"_s;
    }
    void programFolderIsComplete()
    {
        QFETCH(QString, folder);
        const QStringList built = tree(QStringLiteral(PROGRAM_DIR) + u'/' + folder);
        QVERIFY(!built.isEmpty());
        QCOMPARE(tree(installed(m_program, folder)), built);
    }

    void commandSetsAndPictureIndexAreInstalled()
    {
        const QDir sources(QStringLiteral(SOURCE_DIR) + u"/data/commandsets"_s);
        const QStringList sets = sources.entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
        QVERIFY(!sets.isEmpty());
        QCOMPARE(QDir(m_program).entryList({u"*.xml"_s}, QDir::Files, QDir::Name), sets);
        for (const QString &set : sets)
            QCOMPARE(sha256(installed(m_program, set)), sha256(sources.filePath(set)));

        // Every word of the picture index leads to its nine installed pictures.
        QFile index(installed(m_program, u"pictext.ini"_s));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QByteArray text = index.readAll();
        const QRegularExpression entry(u"^\\[(\\d+)\\."_s, QRegularExpression::MultilineOption);
        int items = 0;
        for (auto it = entry.globalMatch(QString::fromLatin1(text)); it.hasNext(); ++items) {
            const QString folder = installed(m_program, u"999/"_s + it.next().captured(1));
            for (int n = 1; n <= 9; ++n) {
                const QString picture = u"%1/%2.gif"_s.arg(folder).arg(n);
                QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
            }
        }
        QVERIFY(items > 0);
    }

    void modelMatchesItsPublishedChecksums_data()
    {
        QTest::addColumn<QString>("name"); // in third_party/ and models/
        QTest::addColumn<int>("count");
        QTest::newRow("keyword spotter") << u"kws-zh"_s << 4; // encoder, decoder, joiner, tokens
        QTest::newRow("voice activity") << u"silero-vad"_s << 1;
    }
    void modelMatchesItsPublishedChecksums()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        const QString bundled = QStringLiteral(SOURCE_DIR) + u"/third_party/"_s + name;
        const QString model = installed(m_program, u"models/"_s + name);
        const QRegularExpression sumLine(u"^([0-9a-f]{64})  (\\S+)$"_s, QRegularExpression::MultilineOption);
        int files = 0;
        for (auto it = sumLine.globalMatch(readText(bundled + u"/SOURCE.md"_s)); it.hasNext(); ++files) {
            const QRegularExpressionMatch m = it.next();
            QCOMPARE(sha256(model + u'/' + m.captured(2)), m.captured(1));
        }
        QCOMPARE(files, count);
    }

    void licencesAreInstalled_data()
    {
        QTest::addColumn<QString>("folder"); // under the prefix
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("package copyright") << u"share/doc/miraduoka"_s << u"copyright"_s << u"Apache-2.0"_s;
        QTest::newRow("model licence") << u"lib/miraduoka/models/kws-zh"_s << u"LICENSE"_s << u"Apache License"_s;
        QTest::newRow("model provenance") << u"lib/miraduoka/models/kws-zh"_s << u"SOURCE.md"_s << u"sha256"_s;
        QTest::newRow("voice-activity model licence") << u"lib/miraduoka/models/silero-vad"_s << u"LICENSE"_s
                                                      << u"MIT License"_s;
        QTest::newRow("voice-activity model provenance") << u"lib/miraduoka/models/silero-vad"_s << u"SOURCE.md"_s
                                                         << u"sha256"_s;
        QTest::newRow("brush font licence") << u"lib/miraduoka/fonts"_s << u"*LICENSE*"_s << u"Open Font License"_s;
        QTest::newRow("picture sources") << u"lib/miraduoka/999"_s << u"SOURCES.txt"_s << u"CC"_s;
    }
    void licencesAreInstalled()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QString, mentions);
        QDirIterator it(installed(m_prefix, folder), {pattern}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(it.hasNext(), qPrintable(folder + u'/' + pattern));
        const QString path = it.next();
        QVERIFY2(readText(path).contains(mentions), qPrintable(path));
    }

    void installedRecognizeHearsASpokenWord_data()
    {
        QTest::addColumn<QString>("commandSet");
        QTest::addColumn<QString>("pinyin"); // tone-numbered, for espeak-ng
        QTest::addColumn<QString>("word");
        QTest::newRow("main menu") << u"1_main.xml"_s << u"bang1 zhu4"_s << u"帮助"_s;
        QTest::newRow("animals") << u"2_animals.xml"_s << u"lao3 hu3"_s << u"老虎"_s;
    }
    void installedRecognizeHearsASpokenWord()
    {
        QFETCH(QString, commandSet);
        QFETCH(QString, pinyin);
        QFETCH(QString, word);
        const QString espeak = requireTool(u"espeak-ng"_s, u"espeak-ng"_s);
        if (espeak.isEmpty())
            return;
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // A second of silence after the word, as when a child stops talking.
        const QString wav = work.filePath(u"said.wav"_s);
        const Run synthesis = run(espeak, {u"-m"_s, u"-v"_s, u"cmn-latn-pinyin"_s, u"-w"_s, wav,
                                           pinyin + u" <break time=\"1500ms\"/>"_s});
        QVERIFY2(synthesis.exitCode == 0, qPrintable(synthesis.output));

        QProcess recognize;
        recognize.start(installed(m_prefix, u"bin/miraduoka-recognize"_s),
                        {installed(m_program, commandSet), u"--"_s, wav});
        QVERIFY2(recognize.waitForFinished(120000), qPrintable(recognize.errorString()));
        const QString errors = QString::fromUtf8(recognize.readAllStandardError());
        QVERIFY2(recognize.exitCode() == 0, qPrintable(errors));
        const QString heard = QString::fromUtf8(recognize.readAllStandardOutput()).trimmed();
        QVERIFY2(heard == wav + u'\t' + word, qPrintable(heard + u'\n' + errors));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_Install.moc"
