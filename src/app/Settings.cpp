#include "Settings.h"

#include <QCommandLineParser>
#include <QSettings>

using namespace Qt::StringLiterals;

Settings Settings::load(const QStringList &arguments)
{
    Settings settings;
    QSettings file(QSettings::IniFormat, QSettings::UserScope, u"miraduoka"_s, u"miraduoka"_s);
    if (!file.contains(u"sounds"_s))
        file.setValue(u"sounds"_s, settings.sounds);
    settings.sounds = file.value(u"sounds"_s, settings.sounds).toBool();

    QCommandLineParser parser;
    parser.setApplicationDescription(u"米拉多卡: a speech-driven picture-word game for small children."_s);
    parser.addHelpOption();
    const QCommandLineOption quiet(u"no-sounds"_s, u"No little sounds when a word is understood."_s);
    const QCommandLineOption sounds(u"sounds"_s, u"Little sounds when a word is understood (the default)."_s);
    parser.addOption(quiet);
    parser.addOption(sounds);
    parser.process(arguments);
    if (parser.isSet(quiet))
        settings.sounds = false;
    if (parser.isSet(sounds))
        settings.sounds = true;
    return settings;
}
