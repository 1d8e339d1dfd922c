#include "GifWriter.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the process umask for one test and puts the old one back.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) { }
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Root may write into any folder; to meet a read-only one the test acts as "nobody".
class WithoutRootPowers
{
public:
    WithoutRootPowers() : m_wasRoot(::geteuid() == 0)
    {
        m_active = !m_wasRoot || ::seteuid(65534) == 0;
    }
    ~WithoutRootPowers()
    {
        if (m_wasRoot && m_active && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    bool active() const { return m_active; }

private:
    bool m_wasRoot;
    bool m_active = false;
};

mode_t fileMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

QImage twoColourPicture()
{
    QImage image(109, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(220, 30, 30));
    QPainter(&image).fillRect(60, 0, 49, 120, QColor(30, 60, 220));
    return image;
}

bool near(QRgb actual, QRgb expected)
{
    // giflib's palette keeps five bits per channel.
    return std::abs(qRed(actual) - qRed(expected)) <= 8 && std::abs(qGreen(actual) - qGreen(expected)) <= 8
        && std::abs(qBlue(actual) - qBlue(expected)) <= 8;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readableByEveryone_data();
    void readableByEveryone();
    void failureSaysWhy_data();
    void failureSaysWhy();
};

void TestGifWriter::readableByEveryone_data()
{
    QTest::addColumn<bool>("alreadyThere");
    QTest::newRow("new file") << false;
    QTest::newRow("replaces a file only its owner could read") << true;
}

void TestGifWriter::readableByEveryone()
{
    QFETCH(bool, alreadyThere);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"1.gif"_s);
    if (alreadyThere) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older picture, longer than the new one will be............................");
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }

    const ScopedUmask privateByDefault(077);
    QString error;
    QVERIFY2(writeGif(twoColourPicture(), path, &error), qPrintable(error));
    QCOMPARE(QString::number(fileMode(path), 8), u"644"_s);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(back.size(), QSize(109, 120));
    QVERIFY(near(back.pixel(20, 60), qRgb(220, 30, 30)));
    QVERIFY(near(back.pixel(90, 60), qRgb(30, 60, 220)));
}

void TestGifWriter::failureSaysWhy_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("systemError");
    QTest::newRow("read-only folder") << u"1.gif"_s << EACCES;
    QTest::newRow("missing folder") << u"missing/1.gif"_s << ENOENT;
}

void TestGifWriter::failureSaysWhy()
{
    QFETCH(QString, relativePath);
    QFETCH(int, systemError);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString path = dir.filePath(relativePath);

    QString error;
    bool written = false;
    {
        const WithoutRootPowers unprivileged;
        if (!unprivileged.active())
            QSKIP("cannot leave root to meet a read-only folder");
        written = writeGif(twoColourPicture(), path, &error);
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!written);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(systemError))), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_GifWriter.moc"
