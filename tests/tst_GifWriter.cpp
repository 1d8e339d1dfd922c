// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GifWriter.h"

#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <cmath>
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

// The kind of picture a palette can spoil: a sky and a meadow shading smoothly, a
// cream snail body and a yellow shell, with more than 256 colours in all.
QImage meadowPicture()
{
    QImage image(109, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(96, 170, 235));
    sky.setColorAt(1, QColor(214, 234, 250));
    p.fillRect(0, 0, 109, 80, sky);
    QLinearGradient grass(0, 80, 0, 120);
    grass.setColorAt(0, QColor(128, 196, 84));
    grass.setColorAt(1, QColor(70, 140, 50));
    p.fillRect(0, 80, 109, 40, grass);
    p.setPen(Qt::NoPen);
    QRadialGradient cream(QPointF(40, 82), 32);
    cream.setColorAt(0, QColor(255, 248, 222));
    cream.setColorAt(1, QColor(228, 208, 164));
    p.setBrush(cream);
    p.drawEllipse(QPointF(40, 82), 32, 14);
    QRadialGradient yellow(QPointF(72, 60), 24);
    yellow.setColorAt(0, QColor(255, 228, 96));
    yellow.setColorAt(1, QColor(232, 168, 24));
    p.setBrush(yellow);
    p.drawEllipse(QPointF(72, 60), 22, 22);
    return image;
}

// A highlight: a shaded red shape, standing for the word, on the flat green that the background shows around it.
const QColor kGround(112, 184, 72);
QImage highlightPicture()
{
    QImage image(99, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient red(QPointF(50, 25), 30);
    red.setColorAt(0, QColor(255, 120, 110));
    red.setColorAt(1, QColor(190, 20, 30));
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(red);
    p.drawRoundedRect(QRectF(20.5, 8.3, 58, 33), 12, 12);
    return image;
}

QImage writtenAndRead(const QImage &image, const QString &path)
{
    if (const Result<> written = writeGif(image, path); !written) {
        qWarning("%s", qPrintable(written.problem()));
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Mean red, green and blue of a 4x4 block: what the eye sees of a dithered area.
std::array<double, 3> blockMean(const QImage &image, QPoint topLeft)
{
    std::array<double, 3> sum{};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const QRgb pixel = image.pixel(topLeft + QPoint(x, y));
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
        }
    }
    for (double &channel : sum)
        channel /= 16.0;
    return sum;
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
    void keepsShadesAndColours_data();
    void keepsShadesAndColours();
    void keepsFlatGroundExact();
    void samePictureEveryTime();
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
    const Result<> written = writeGif(twoColourPicture(), path);
    QVERIFY2(written.ok(), qPrintable(written.problem()));
    QCOMPARE(QString::number(fileMode(path), 8), u"644"_s);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(back.size(), QSize(109, 120));
    // A picture of few colours keeps them exactly.
    QCOMPARE(back.pixel(20, 60), qRgb(220, 30, 30));
    QCOMPARE(back.pixel(90, 60), qRgb(30, 60, 220));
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
        const Result<> result = writeGif(twoColourPicture(), path);
        written = result.ok();
        error = result.problem();
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!written);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(systemError))), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestGifWriter::keepsShadesAndColours_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("sky") << QRect(0, 0, 108, 76);
    QTest::newRow("cream body") << QRect(20, 76, 40, 12);
    QTest::newRow("yellow shell") << QRect(60, 48, 24, 24);
    QTest::newRow("grass") << QRect(80, 96, 28, 24);
}

// No banding on the sky, no shift of the cream or the yellow: every small block of
// the GIF averages within two levels of the picture it was made from.
void TestGifWriter::keepsShadesAndColours()
{
    QFETCH(QRect, area);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage original = meadowPicture().convertToFormat(QImage::Format_RGB32);
    const QImage back = writtenAndRead(original, dir.filePath(u"meadow.gif"_s));
    QCOMPARE(back.size(), original.size());
    for (int y = area.top(); y + 3 <= area.bottom(); y += 4) {
        for (int x = area.left(); x + 3 <= area.right(); x += 4) {
            const std::array<double, 3> was = blockMean(original, {x, y});
            const std::array<double, 3> is = blockMean(back, {x, y});
            for (size_t c = 0; c < 3; ++c) {
                QVERIFY2(std::abs(is[c] - was[c]) <= 2.0,
                         qPrintable(u"block at %1,%2, channel %3: %4 became %5"_s.arg(x).arg(y).arg(c).arg(
                             was[c]).arg(is[c])));
            }
        }
    }
}

// The background has the same green around the spot where the highlight is shown;
// any difference would draw a frame around it.
void TestGifWriter::keepsFlatGroundExact()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage back = writtenAndRead(highlightPicture(), dir.filePath(u"highlight.gif"_s));
    QCOMPARE(back.size(), QSize(99, 50));
    for (const QPoint spot : {QPoint(0, 0), QPoint(98, 0), QPoint(0, 49), QPoint(98, 49), QPoint(10, 25)})
        QCOMPARE(QColor(back.pixel(spot)), kGround);
}

void TestGifWriter::samePictureEveryTime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(u"first.gif"_s);
    const QString second = dir.filePath(u"second.gif"_s);
    QVERIFY(!writtenAndRead(meadowPicture(), first).isNull());
    QVERIFY(!writtenAndRead(meadowPicture(), second).isNull());
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_GifWriter.moc"
