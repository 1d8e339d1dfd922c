// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// artgen: draws the screen artwork of the game from the drawings of data/art, with the words
// of each screen's design file laid out on them, or the desktop icon for an icon theme.
//   artgen --art <data/art> --brush-font <ttf> --round-font <ttf> --out <dir>
//          --menu <MainMenu.json> --scenes <Scenes.json> --help-page <Help.json>
//   artgen --art <data/art> --theme-icons <dir> --icon-name <name> --icon-sizes 16,32,...

#include "Designs.h"
#include "Fonts.h"
#include "GifWriter.h"
#include "Icon.h"
#include "Screens.h"
#include "SvgRender.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
    return 1;
}

Result<> save(const Picture &picture, const QDir &out)
{
    const QString path = out.filePath(picture.file);
    // Beside each picture its drawing, which the game draws sharp on a larger screen.
    QFile svg(path + u".svg"_s);
    if (!svg.open(QIODevice::WriteOnly) || svg.write(picture.svg) != picture.svg.size())
        return Result<>::failure(svg.fileName() + u": "_s + svg.errorString());
    svg.close();
    // A background also at twice its size, for the common larger screens, at once.
    if (picture.file.endsWith(u"_background.jpg"_s)) {
        const Result<QImage> twice = renderSvg(picture.svg, 2 * std::max(picture.image.width(), picture.image.height()));
        if (!twice)
            return Result<>::failure(picture.file + u" at twice its size: "_s + twice.problem());
        QString name = picture.file;
        name.replace(u".jpg"_s, u"@2x.jpg"_s);
        QImageWriter writer(out.filePath(name), "jpeg");
        writer.setQuality(88);
        if (!writer.write(twice->convertToFormat(QImage::Format_RGB888)))
            return Result<>::failure(name + u": "_s + writer.errorString());
    }
    if (picture.file.endsWith(u".gif"_s))
        return writeGif(picture.image, path);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(picture.image.convertToFormat(QImage::Format_RGB888)))
        return Result<>::failure(path + u": "_s + writer.errorString());
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs during the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws the screen artwork of the game."_s);
    parser.addHelpOption();
    const QCommandLineOption artOption(u"art"_s, u"The drawings (data/art)."_s, u"dir"_s);
    const QCommandLineOption brushOption(u"brush-font"_s, u"The merged brush font (TrueType)."_s, u"file"_s);
    const QCommandLineOption roundOption(u"round-font"_s, u"The merged round font (TrueType)."_s, u"file"_s);
    const QCommandLineOption outOption(u"out"_s, u"Folder to write the pictures to."_s, u"dir"_s);
    const QCommandLineOption themeOption(u"theme-icons"_s, u"Icon theme folder to write the desktop icon to."_s, u"dir"_s);
    const QCommandLineOption nameOption(u"icon-name"_s, u"File name of the desktop icon."_s, u"name"_s);
    const QCommandLineOption sizesOption(u"icon-sizes"_s, u"Pixel sizes of the desktop icon, comma-separated."_s, u"list"_s);
    const QCommandLineOption menuOption(u"menu"_s, u"The main menu's design (MainMenu.json)."_s, u"file"_s);
    const QCommandLineOption scenesOption(u"scenes"_s, u"The scenes' design (Scenes.json)."_s, u"file"_s);
    const QCommandLineOption helpOption(u"help-page"_s, u"The help page's design (Help.json)."_s, u"file"_s);
    parser.addOptions({artOption, brushOption, roundOption, outOption, themeOption, nameOption, sizesOption,
                       menuOption, scenesOption, helpOption});
    parser.process(app);

    if (!parser.isSet(artOption))
        return fail(u"usage: artgen --art <data/art> (--brush-font <ttf> --round-font <ttf> --out <dir> | --theme-icons <dir> ...)"_s);
    const QString artDir = parser.value(artOption);
    if (parser.isSet(themeOption)) {
        QList<int> sizes;
        for (const QString &size : parser.value(sizesOption).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            sizes.append(size.toInt(&ok));
            if (!ok || sizes.last() <= 0)
                return fail(u"not a pixel size: "_s + size);
        }
        if (!parser.isSet(nameOption) || sizes.isEmpty())
            return fail(u"usage: artgen --art <data/art> --theme-icons <dir> --icon-name <name> --icon-sizes 16,32,..."_s);
        const Result<> written = writeThemeIcons(artDir, parser.value(themeOption), parser.value(nameOption), sizes);
        if (!written)
            return fail(written.problem());
        return 0;
    }
    if (!parser.isSet(brushOption) || !parser.isSet(roundOption) || !parser.isSet(outOption) || !parser.isSet(menuOption)
        || !parser.isSet(scenesOption) || !parser.isSet(helpOption))
        return fail(u"usage: artgen --art <data/art> --brush-font <ttf> --round-font <ttf> --out <dir>"
                    u" --menu <MainMenu.json> --scenes <Scenes.json> --help-page <Help.json>"_s);
    const Result<Designs> designs =
        readDesigns(parser.value(menuOption), parser.value(scenesOption), parser.value(helpOption));
    if (!designs)
        return fail(designs.problem());

    Fonts fonts;
    if (const Result<> loaded = fonts.load(parser.value(brushOption), parser.value(roundOption)); !loaded)
        return fail(loaded.problem());

    const QDir out(parser.value(outOption));
    if (!out.mkpath(u"."_s))
        return fail(u"cannot create "_s + out.path());

    const Result<QList<Picture>> pictures = drawScreens(fonts, artDir, *designs);
    if (!pictures)
        return fail(pictures.problem());
    if (!fonts.missing().isEmpty())
        return fail(u"the fonts lack these characters: "_s + fonts.missing());
    for (const Picture &picture : *pictures) {
        if (const Result<> saved = save(picture, out); !saved)
            return fail(saved.problem());
    }
    return 0;
}
