// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Design.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

// JSON written with single quotes, which read better in C++.
static QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// Reading a screen's design from its JSON file: a designer's slip is named, not guessed at.
class TestDesign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsADesign()
    {
        const QJsonObject o = QJsonDocument::fromJson(json("{\n"
            "          'name': 'Form9', 'title': 'Nine', 'stage': 'Picture2', 'background': 'nine.jpg',\n"
            "          'controls': [\n"
            "            {'name': 'Hot', 'kind': 'image', 'rect': [1, 2, 3, 4]},\n"
            "            {'name': 'Light', 'kind': 'image', 'rect': [0, 2, 5, 4], 'picture': 'light.gif', 'visible': false},\n"
            "            {'name': 'List2', 'kind': 'hidden', 'rect': [0, 0, 10, 10]}\n"
            "          ],\n"
            "          'commands': [\n"
            "            {'word': '走', 'hotArea': 'Hot', 'highlight': 'Light', 'action': 'open', 'screen': 'Form1'},\n"
            "            {'word': '说', 'action': 'link', 'address': 'https://example.org/'}\n"
            "          ],\n"
            "          'mine': 7}")).object();
        const Result<design::Screen> read = design::fromJson(o);
        QVERIFY2(read.ok(), qPrintable(read.problem()));
        const design::Screen &d = read.value();
        QCOMPARE(d.name, u"Form9"_s);
        QCOMPARE(d.controls.size(), 3);
        QCOMPARE(d.control(u"Light"_s)->rect, QRect(0, 2, 5, 4));
        QVERIFY(!d.control(u"Light"_s)->visibleAtLoad);
        QVERIFY(d.control(u"Hot"_s)->visibleAtLoad);
        QCOMPARE(d.control(u"List2"_s)->kind, design::Kind::HiddenList);
        QCOMPARE(d.commands.size(), 2);
        QCOMPARE(d.commands[0].screen, u"Form1"_s);
        QCOMPARE(d.commands[1].address, u"https://example.org/"_s);
        QVERIFY(d.commands[1].hotArea.isEmpty());
        QCOMPARE(d.extra.value(u"mine").toInt(), 7);
    }

    void namesWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("named");
        const QByteArray head = json("{'name': 'Form9', 'stage': 'Picture2', ");
        QTest::newRow("no name") << json("{'stage': 'Picture2'}") << u"name"_s;
        QTest::newRow("unknown kind") << head + json("'controls': [{'name': 'A', 'kind': 'button', 'rect': [0,0,1,1]}]}")
                                      << u"button"_s;
        QTest::newRow("a rectangle of three") << head + json("'controls': [{'name': 'A', 'kind': 'image', 'rect': [0,0,1]}]}")
                                              << u"rectangle"_s;
        QTest::newRow("two controls of one name")
            << head + json("'controls': [{'name': 'A', 'kind': 'image', 'rect': [0,0,1,1]},"
                           "{'name': 'A', 'kind': 'label', 'rect': [0,0,1,1]}]}")
            << u"\"A\""_s;
        QTest::newRow("a command on a control that is not there")
            << head + json("'controls': [{'name': 'A', 'kind': 'image', 'rect': [0,0,1,1]}],"
                           "'commands': [{'word': '走', 'hotArea': 'A', 'highlight': 'B', 'action': 'open'}]}")
            << u"\"B\""_s;
        QTest::newRow("a hot area without its highlight")
            << head + json("'controls': [{'name': 'A', 'kind': 'image', 'rect': [0,0,1,1]}],"
                           "'commands': [{'word': '走', 'hotArea': 'A', 'action': 'open'}]}")
            << u"走"_s;
        QTest::newRow("a command on a label")
            << head + json("'controls': [{'name': 'A', 'kind': 'image', 'rect': [0,0,1,1]}, {'name': 'L', 'kind': 'label', 'rect': [0,0,1,1]}],"
                           "'commands': [{'word': '走', 'hotArea': 'A', 'highlight': 'L', 'action': 'open'}]}")
            << u"\"L\""_s;
        QTest::newRow("a command without an action") << head + json("'commands': [{'word': '走'}]}") << u"action"_s;
    }
    void namesWhatIsWrong()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, named);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        QVERIFY(document.isObject());
        const Result<design::Screen> read = design::fromJson(document.object());
        QVERIFY(!read.ok());
        QVERIFY2(read.problem().contains(named), qPrintable(read.problem()));
    }
};

QTEST_GUILESS_MAIN(TestDesign)
#include "tst_Design.moc"
