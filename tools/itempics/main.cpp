// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds the default item pictures: pictext.ini (GBK) plus 999/N/1..9.gif for every item,
// from the free emoji sets installed by npm and our own drawings, and an attribution file.

#include "Compose.h"
#include "GifWriter.h"
#include "Items.h"
#include "Picture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <cstdio>
#include <iconv.h>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "itempics: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Qt 6 has no GBK encoder of its own, so glibc's iconv does the job.
bool toGbk(const QString &text, QByteArray *out)
{
    QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray buffer(utf8.size() * 2 + 16, '\0');
    char *in = utf8.data();
    char *to = buffer.data();
    size_t inLeft = size_t(utf8.size()), outLeft = size_t(buffer.size());
    const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1) || inLeft != 0)
        return false;
    buffer.truncate(buffer.size() - qsizetype(outLeft));
    *out = buffer;
    return true;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QString setLabel(const Shot &shot)
{
    return shot.prefix == u"draw" ? u"drawn"_s : shot.prefix;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Builds the default item pictures and their index."_s);
    parser.addHelpOption();
    parser.addOption({u"icons"_s, u"The @iconify-json folder of node_modules."_s, u"dir"_s});
    parser.addOption({u"drawings"_s, u"The folder of our own drawings (data/art/items)."_s, u"dir"_s});
    parser.addOption({u"out"_s, u"The program folder to write into."_s, u"dir"_s});
    parser.process(app);
    const QString iconsDir = parser.value(u"icons"_s), drawingsDir = parser.value(u"drawings"_s),
                  outDir = parser.value(u"out"_s);
    if (iconsDir.isEmpty() || drawingsDir.isEmpty() || outDir.isEmpty())
        return fail(u"usage: itempics --icons <node_modules/@iconify-json> --drawings <data/art/items> --out <program dir>"_s);

    QElapsedTimer timer;
    timer.start();

    // Read the whole table first so a typo or a missing set stops us before anything is written.
    IconSets sets(iconsDir);
    QList<QList<Shot>> plans;
    QStringList prefixes;
    for (const Item &item : items()) {
        if (item.shots.size() != 9)
            return fail(u"item "_s + item.word + u" needs nine pictures"_s);
        QList<Shot> plan;
        for (const QString &text : item.shots) {
            const Result<Shot> shot = parseShot(text);
            if (!shot)
                return fail(item.word + u": "_s + shot.problem());
            if (shot->prefix != u"draw" && !prefixes.contains(shot->prefix)) {
                if (const Result<const IconSet *> set = sets.set(shot->prefix); !set)
                    return fail(set.problem());
                prefixes.append(shot->prefix);
            }
            plan.append(*shot);
        }
        plans.append(plan);
    }

    PictureMaker maker(sets, drawingsDir);
    QMap<QString, QList<int>> usedBy; // set -> item numbers
    QStringList table;
    for (qsizetype i = 0; i < items().size(); ++i) {
        const Item &item = items()[i];
        const QString dir = outDir + u"/999/"_s + QString::number(item.number);
        if (!QDir().mkpath(dir))
            return fail(u"cannot create "_s + dir);
        const QStringList scenes = item.scenes.split(u' ', Qt::SkipEmptyParts);
        QMap<QString, int> counts;
        for (int k = 0; k < 9; ++k) {
            const Shot &shot = plans[i][k];
            Scene scene = Scene::Cream;
            if (shot.scene)
                scene = *shot.scene;
            else if (!sceneFromName(scenes.value(k % std::max<qsizetype>(1, scenes.size())), &scene))
                return fail(item.word + u": unknown background in \""_s + item.scenes + u'"');
            const int size = shot.layout == Layout::Near ? 720 : 480;
            const Result<QImage> picture = maker.make(shot, size);
            if (!picture)
                return fail(item.word + u": "_s + picture.problem());
            const QImage tile = composeTile(*picture, shot, shot.place.value_or(item.place), scene,
                                            quint32(item.number * 97 + k));
            const QString path = dir + u'/' + QString::number(k + 1) + u".gif"_s;
            if (const Result<> written = writeGif(tile, path); !written)
                return fail(written.problem());
            counts[setLabel(shot)] += 1;
        }
        QStringList parts;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            parts.append(it.key() + u" ×"_s + QString::number(it.value()));
            if (!usedBy[it.key()].contains(item.number))
                usedBy[it.key()].append(item.number);
        }
        table.append(QString::number(item.number).rightJustified(3) + u' ' + item.word + u": "_s
                     + parts.join(u", "_s));
    }

    // The index the game reads: one [N.word] line per item, GBK, CRLF.
    QString ini = u"; 图片索引\r\n"_s;
    for (const Item &item : items())
        ini += u'[' + QString::number(item.number) + u'.' + item.word + u"]\r\n"_s;
    QByteArray gbk;
    if (!toGbk(ini, &gbk))
        return fail(u"cannot encode the index as GBK"_s);
    if (!writeFile(outDir + u"/pictext.ini"_s, gbk))
        return fail(u"cannot write "_s + outDir + u"/pictext.ini"_s);

    QString credits = u"Item pictures: sources and licences\n"
                      "===================================\n\n"
                      "The pictures in the numbered folders are made at build time from these free\n"
                      "picture sets (Iconify JSON packages). They were scaled, cropped, mirrored, turned,\n"
                      "sometimes recoloured, and set on backgrounds drawn by the generator.\n\n"_s;
    for (const QString &prefix : std::as_const(prefixes)) {
        const IconSet *s = *sets.set(prefix); // every one was read before anything was made
        credits += u"- "_s + s->name + u" ("_s + prefix + u")\n    author:  "_s + s->author + u" <"_s
            + s->authorUrl + u">\n    licence: "_s + s->licence + u" (" + s->licenceSpdx + u")  "_s
            + s->licenceUrl + u"\n    items:   "_s;
        QStringList numbers;
        for (const int n : usedBy.value(prefix))
            numbers.append(QString::number(n));
        credits += numbers.join(u' ') + u"\n"_s;
    }
    credits += u"- drawn: the program's own drawings (data/art/items), under the program's own licence.\n\n"
               "Game Icons silhouettes are filled with colour here. Pictures made from OpenMoji\n"
               "(CC BY-SA 4.0) are shared under the same licence.\n\n"
               "Pictures per item (source × count)\n"
               "----------------------------------\n"_s;
    credits += table.join(u'\n') + u'\n';
    if (!writeFile(outDir + u"/999/SOURCES.txt"_s, credits.toUtf8()))
        return fail(u"cannot write "_s + outDir + u"/999/SOURCES.txt"_s);

    std::printf("itempics: %d items, %d pictures in %.1f s\n", int(items().size()), int(items().size()) * 9,
                timer.elapsed() / 1000.0);
    return 0;
}
