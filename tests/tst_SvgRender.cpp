// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgRender.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A 10 x 10 document drawn at 100 px, so one user unit is ten pixels.
QByteArray document(const QByteArray &body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "viewBox=\"0 0 10 10\">"
        + body + "</svg>";
}

bool near(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) <= 12 && std::abs(qGreen(actual) - qGreen(expected)) <= 12
        && std::abs(qBlue(actual) - qBlue(expected)) <= 12 && std::abs(qAlpha(actual) - qAlpha(expected)) <= 12;
}

} // namespace

class TestSvgRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paintsWhereTheDocumentSays_data();
    void paintsWhereTheDocumentSays();
    void longerSideGetsTheSize_data();
    void longerSideGetsTheSize();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
};

void TestSvgRender::paintsWhereTheDocumentSays_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QPoint>("painted");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QPoint>("empty");

    QTest::newRow("clip path keeps the left half")
        << QByteArray("<defs><clipPath id=\"c\"><rect width=\"5\" height=\"10\"/></clipPath></defs>"
                      "<rect width=\"10\" height=\"10\" fill=\"#ff0000\" clip-path=\"url(#c)\"/>")
        << QPoint(25, 50) << qRgb(255, 0, 0) << QPoint(75, 50);
    QTest::newRow("clip path made of a <use>")
        << QByteArray("<defs><path id=\"top\" d=\"M0 0h10v5H0z\"/>"
                      "<clipPath id=\"c\"><use xlink:href=\"#top\"/></clipPath></defs>"
                      "<rect width=\"10\" height=\"10\" fill=\"#00ff00\" clip-path=\"url(#c)\"/>")
        << QPoint(50, 25) << qRgb(0, 255, 0) << QPoint(50, 75);
    QTest::newRow("<use> copy carries its own paint and offset")
        << QByteArray("<defs><path id=\"p\" d=\"M0 0h5v5H0z\"/></defs>"
                      "<use xlink:href=\"#p\" fill=\"#0000ff\" x=\"5\" y=\"5\"/>")
        << QPoint(75, 75) << qRgb(0, 0, 255) << QPoint(25, 25);
    QTest::newRow("<use> by plain href")
        << QByteArray("<defs><path id=\"p\" d=\"M0 0h5v5H0z\"/></defs><use href=\"#p\" fill=\"#ffff00\" x=\"5\"/>")
        << QPoint(75, 25) << qRgb(255, 255, 0) << QPoint(25, 25);
    QTest::newRow("linear gradient runs from its first stop")
        << QByteArray("<defs><linearGradient id=\"g\" x1=\"0\" x2=\"1\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
                      "<stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient></defs>"
                      "<rect width=\"10\" height=\"5\" fill=\"url(#g)\"/>")
        << QPoint(2, 25) << qRgb(255, 0, 0) << QPoint(50, 75);
}

void TestSvgRender::paintsWhereTheDocumentSays()
{
    QFETCH(QByteArray, body);
    QFETCH(QPoint, painted);
    QFETCH(QRgb, colour);
    QFETCH(QPoint, empty);

    const Result<QImage> rendered = renderSvg(document(body), 100);
    QVERIFY2(rendered.ok(), qPrintable(rendered.problem()));
    const QImage &image = *rendered;
    QCOMPARE(image.size(), QSize(100, 100));
    QVERIFY2(near(image.pixel(painted), colour),
             qPrintable(QColor::fromRgba(image.pixel(painted)).name(QColor::HexArgb)));
    QCOMPARE(qAlpha(image.pixel(empty)), 0);
}

void TestSvgRender::longerSideGetsTheSize_data()
{
    QTest::addColumn<QByteArray>("viewBox");
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide") << QByteArray("0 0 20 10") << 100 << QSize(100, 50);
    QTest::newRow("tall, not at the origin") << QByteArray("5 5 10 40") << 80 << QSize(20, 80);
}

void TestSvgRender::longerSideGetsTheSize()
{
    QFETCH(QByteArray, viewBox);
    QFETCH(int, size);
    QFETCH(QSize, expected);
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox
        + "\"><rect x=\"-100\" y=\"-100\" width=\"200\" height=\"200\" fill=\"#808080\"/></svg>";
    const Result<QImage> rendered = renderSvg(svg, size);
    QVERIFY2(rendered.ok(), qPrintable(rendered.problem()));
    const QImage &image = *rendered;
    QCOMPARE(image.size(), expected);
    // The view box fills the picture to its edges.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(image.pixel(expected.width() - 1, expected.height() - 1)), 255);
}

void TestSvgRender::refusalSaysWhy_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::newRow("not XML") << QByteArray("<svg viewBox=\"0 0 1 1\"><rect");
    QTest::newRow("no view box") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
}

void TestSvgRender::refusalSaysWhy()
{
    QFETCH(QByteArray, svg);
    const Result<QImage> rendered = renderSvg(svg, 100);
    QVERIFY(!rendered.ok());
    QVERIFY(!rendered.problem().isEmpty());
}

QTEST_GUILESS_MAIN(TestSvgRender)
#include "tst_SvgRender.moc"
