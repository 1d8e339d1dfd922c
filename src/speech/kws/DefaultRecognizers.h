#pragma once

#include <QString>

namespace speech {

class SpeechService;

// The description the game's recogniser is listed under.
QString keywordSpotterDescription();

// Installs the Mandarin keyword spotter, listening to the default microphone, when its
// library and model are in the program folder (lib/, models/kws-zh/). Without them it installs
// nothing: the screens then say that speech is missing and work by mouse. Returns whether
// a recogniser was installed.
bool installDefaultRecognizers(SpeechService &service);
// The same for the parts in another folder.
bool installDefaultRecognizers(SpeechService &service, const QString &folder);

} // namespace speech
