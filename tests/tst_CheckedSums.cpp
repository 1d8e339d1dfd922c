// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/kws/CheckedSums.h"
#include "support/FileKit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <fcntl.h>

using namespace Qt::StringLiterals;
using namespace speech;

// The sums of the speech libraries and models: a file found good once is not read again while
// it is unchanged, and any change to it, even one that keeps its size and time, is seen.
class TestCheckedSums : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return testkit::writeFile(m_dir.filePath(name), bytes);
    }

    static QByteArray sumOf(const QByteArray &bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    QString cacheText() const
    {
        QFile f(checkedSumsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        setCheckedSumsFile(m_dir.filePath(u"cache/checked-sums"_s));
        QFile::remove(checkedSumsFile());
    }

    void tellsAGoodFileFromAChangedOne_data()
    {
        QTest::addColumn<QByteArray>("recorded"); // what the build recorded
        QTest::addColumn<QByteArray>("found");    // what is there
        QTest::addColumn<bool>("good");
        QTest::newRow("the same") << QByteArray("library") << QByteArray("library") << true;
        QTest::newRow("changed, same size") << QByteArray("library") << QByteArray("lib0ary") << false;
        QTest::newRow("cut short") << QByteArray("library") << QByteArray("lib") << false;
    }
    void tellsAGoodFileFromAChangedOne()
    {
        QFETCH(QByteArray, recorded);
        QFETCH(QByteArray, found);
        QFETCH(bool, good);
        const QString path = write(u"lib.so"_s, found);
        QString why;
        QCOMPARE(hasSha256(path, recorded.size(), sumOf(recorded), &why), good);
        QCOMPARE(why.isEmpty(), good);
        // Only a good file is remembered.
        QCOMPARE(cacheText().contains(QString::fromLatin1(sumOf(recorded))), good);
    }

    // The file is rewritten in place with other bytes of the same size, and its time set
    // back: its change time still tells, and the sum is taken again.
    void seesAFileChangedBehindItsTime()
    {
        const QByteArray good("the library as built");
        const QString path = write(u"changed.so"_s, good);
        QVERIFY(hasSha256(path, good.size(), sumOf(good)));
        QVERIFY(hasSha256(path, good.size(), sumOf(good))); // from the cache now
        struct stat before{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QTest::qSleep(20); // a change time of its own
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.write(QByteArray("THE library as built")) == good.size());
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        QString why;
        QVERIFY(!hasSha256(path, good.size(), sumOf(good), &why));
        QCOMPARE(why, u"its SHA-256 differs"_s);
    }

    // Without a place for the cache, every check reads the file.
    void worksWithoutACache()
    {
        setCheckedSumsFile(QString());
        const QByteArray good("model");
        const QString path = write(u"model.onnx"_s, good);
        QVERIFY(hasSha256(path, good.size(), sumOf(good)));
        QVERIFY(!hasSha256(path, good.size(), sumOf("other")));
    }
};

QTEST_GUILESS_MAIN(TestCheckedSums)
#include "tst_CheckedSums.moc"
