// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgRender.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString ArtDir = QStringLiteral(SOURCE_DIR) + u"/data/art"_s;

QImage render(const QString &path, int size, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read"_s;
        return {};
    }
    const Result<QImage> rendered = renderSvg(file.readAll(), size);
    if (!rendered) {
        *error = rendered.problem();
        return {};
    }
    return rendered->convertToFormat(QImage::Format_ARGB32);
}

int inked(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    }
    return n;
}

} // namespace

// The drawings of the artwork (data/art), as the build draws them with librsvg.
class TestArtDrawings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screensFillTheStage_data();
    void screensFillTheStage();
    void itemsStandClearInTheirBox_data();
    void itemsStandClearInTheirBox();
    void mascotIsRoundOnClearGround_data();
    void mascotIsRoundOnClearGround();
};

void TestArtDrawings::screensFillTheStage_data()
{
    QTest::addColumn<QString>("file");
    for (const char *screen : {"menu", "animals", "plants", "objects", "help"})
        QTest::newRow(screen) << u"%1/screens/%2.svg"_s.arg(ArtDir, QLatin1String(screen));
}

void TestArtDrawings::screensFillTheStage()
{
    QFETCH(QString, file);
    QString error;
    const QImage image = render(file, 1024, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(1024, 768));
    // The meadow covers the whole stage: the words are laid on it, nothing shows through.
    QCOMPARE(inked(image), 1024 * 768);
    for (const QPoint &at : {QPoint(0, 0), QPoint(1023, 767), QPoint(512, 384)})
        QCOMPARE(qAlpha(image.pixel(at)), 255);
}

void TestArtDrawings::itemsStandClearInTheirBox_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator files(ArtDir + u"/items"_s, {u"*.svg"_s}, QDir::Files);
    int n = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        QTest::newRow(qPrintable(QFileInfo(file).completeBaseName())) << file;
        ++n;
    }
    QVERIFY(n > 0);
}

void TestArtDrawings::itemsStandClearInTheirBox()
{
    QFETCH(QString, file);
    // Drawn like the item pictures: a 100-unit box in a view box of 150, at 480 pixels.
    QString error;
    const QImage image = render(file, 720, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(720, 720));
    QVERIFY2(inked(image) > 480 * 480 / 20, "hardly anything drawn");
    // The margin around the box stays clear, so the picture is cut out whole.
    for (const QPoint &at : {QPoint(0, 0), QPoint(719, 0), QPoint(0, 719), QPoint(719, 719)})
        QCOMPARE(qAlpha(image.pixel(at)), 0);
}

void TestArtDrawings::mascotIsRoundOnClearGround_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::newRow("large, as the desktop icon") << ArtDir + u"/mascot.svg"_s << 256;
    QTest::newRow("16 pixels") << ArtDir + u"/mascot-16.svg"_s << 16;
}

void TestArtDrawings::mascotIsRoundOnClearGround()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QString error;
    const QImage image = render(file, size, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    const QColor middle = QColor::fromRgba(image.pixel(size / 2, size / 2));
    QVERIFY2(middle.alpha() == 255 && middle.red() > 200 && middle.blue() < 120, qPrintable(middle.name()));
}

QTEST_GUILESS_MAIN(TestArtDrawings)
#include "tst_ArtDrawings.moc"
