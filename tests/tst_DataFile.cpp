// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/DataFile.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Refusal = DataFile::Contents::Refusal;

Q_DECLARE_METATYPE(Refusal)

// The reader of the files a parent may replace: regular files only, never waiting on one.
class TestDataFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
    }

    // What the case puts at the path "x"; the named pipe lives as long as the returned object.
    std::unique_ptr<NamedPipe> make(const QString &kind)
    {
        QFile::remove(path(u"x"_s));
        QDir(path(u"x"_s)).removeRecursively();
        if (kind == u"file"_s)
            write(u"x"_s, "[1.老虎]");
        else if (kind == u"empty file"_s)
            write(u"x"_s, QByteArray());
        else if (kind == u"link to a file"_s) {
            write(u"target"_s, "[1.老虎]");
            QFile::link(path(u"target"_s), path(u"x"_s));
        } else if (kind == u"link to a pipe"_s) {
            QFile::link(path(u"pipe"_s), path(u"x"_s));
            return std::make_unique<NamedPipe>(path(u"pipe"_s));
        } else if (kind == u"named pipe"_s)
            return std::make_unique<NamedPipe>(path(u"x"_s));
        else if (kind == u"folder"_s)
            QDir().mkpath(path(u"x"_s));
        else if (kind == u"socket"_s) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path(u"x"_s));
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                qFatal("cannot make a socket");
            ::close(fd);
        }
        return nullptr;
    }

private Q_SLOTS:
    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("at");        // the path read
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");    // part of it
        QTest::newRow("a file") << u"file"_s << u"x"_s << Refusal::None << "[1.老虎]"_ba << QString();
        QTest::newRow("an empty file") << u"empty file"_s << u"x"_s << Refusal::None << QByteArray() << QString();
        QTest::newRow("a link to a file") << u"link to a file"_s << u"x"_s << Refusal::None << "[1.老虎]"_ba << QString();
        QTest::newRow("nothing there") << QString() << u"absent"_s << Refusal::CannotOpen << QByteArray()
                                       << u"No such file"_s;
        QTest::newRow("below a file") << u"file"_s << u"x/y"_s << Refusal::CannotOpen << QByteArray()
                                      << u"Not a directory"_s;
        QTest::newRow("a named pipe") << u"named pipe"_s << u"x"_s << Refusal::NotAFile << QByteArray() << u"命名管道"_s;
        QTest::newRow("a link to a named pipe") << u"link to a pipe"_s << u"x"_s << Refusal::NotAFile << QByteArray()
                                                << u"命名管道"_s;
        QTest::newRow("a folder") << u"folder"_s << u"x"_s << Refusal::NotAFile << QByteArray() << u"文件夹"_s;
        QTest::newRow("a socket") << u"socket"_s << u"x"_s << Refusal::NotAFile << QByteArray() << u"套接字"_s;
        QTest::newRow("a device") << QString() << u"/dev/zero"_s << Refusal::NotAFile << QByteArray() << u"设备"_s;
    }
    void readsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, at);
        QFETCH(Refusal, refusal);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const auto pipe = make(kind);
        const QString file = at.startsWith(u'/') ? at : path(at);
        const DataFile::Contents c = DataFile::read(file, 1024);
        QCOMPARE(c.refusal, refusal);
        QCOMPARE(c.ok(), refusal == Refusal::None);
        QCOMPARE(c.bytes, bytes);
        QVERIFY2(c.reason.contains(reason), qPrintable(c.reason));
        // Looking refuses the same, and reads nothing.
        const DataFile::Contents seen = DataFile::look(file, 1024);
        QCOMPARE(seen.refusal, refusal);
        QCOMPARE(seen.reason, c.reason);
        QCOMPARE(seen.bytes, QByteArray());
        QCOMPARE(seen.size, c.size);
    }

    void sizeIsLookedAtFirst_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the bound") << qint64(1000) << true;
        QTest::newRow("one byte more") << qint64(1001) << false;
        QTest::newRow("a sparse gigabyte") << (qint64(1) << 30) << false;
    }
    void sizeIsLookedAtFirst()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QFile f(path(u"big"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.resize(size));
        f.close();
        const DataFile::Contents c = DataFile::read(f.fileName(), 1000);
        QCOMPARE(c.ok(), read);
        QCOMPARE(c.size, size);
        QCOMPARE(c.bytes.size(), read ? size : 0);
        if (!read)
            QCOMPARE(c.refusal, Refusal::TooLarge);
    }

    // The settings are read by a reader of their own, which may only look where nothing waits.
    void safeToReadWhenAbsentOrAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("safe");
        QTest::newRow("absent") << QString() << true;
        QTest::newRow("a file") << u"file"_s << true;
        QTest::newRow("a link to a file") << u"link to a file"_s << true;
        QTest::newRow("a named pipe") << u"named pipe"_s << false;
        QTest::newRow("a link to a named pipe") << u"link to a pipe"_s << false;
        QTest::newRow("a folder") << u"folder"_s << false;
        QTest::newRow("a socket") << u"socket"_s << false;
    }
    void safeToReadWhenAbsentOrAFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, safe);
        const auto pipe = make(kind);
        QCOMPARE(DataFile::isSafeToRead(path(u"x"_s)), safe);
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_DataFile.moc"
