#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A screen's fixed design: its window title, its stage and background, and its controls in
// stacking order (bottom first). Positions are stage pixels.
namespace design {

enum class Kind {
    Image,      // lightweight picture: hot area, highlight or picture slot
    PictureBox, // the hidden picture buffer of the scenes
    Label,      // the word display of the scenes
    HiddenList, // file list, list box, combo box: kept as data, never shown
    ListeningSign, // the mascot that shows the child the game is listening
};

struct Control
{
    QString name;
    Kind kind;
    QRect rect;
    bool visibleAtLoad;
    QString picture; // resource name under :/art/, or empty
};

// A hot area and the highlight shown while the pointer is over it. A click on either runs
// the screen's command of that name: the word painted under it.
struct HoverPair
{
    QString hotArea;
    QString highlight;
    QString command;
};

struct Screen
{
    QString title;
    QString stageName;
    QString background;
    QList<Control> controls;
    QList<HoverPair> pairs;
    // The help screen shows at most one highlight at a time.
    bool oneHighlightAtATime = false;
};

inline constexpr int StageWidth = 1024;
inline constexpr int StageHeight = 768;
// A picture slot of the scenes, as designed.
inline constexpr QSize SlotSize{109, 120};
// The listening sign of the speech screens, over the mascot in the lower left corner of
// the artwork, clear of every command.
inline constexpr QRect ListeningSignRect{0, 660, 70, 108};

const Screen &mainMenu();
const Screen &help();
// The scenes: 0 animals, 1 plants, 2 man-made objects.
const Screen &scene(int index);

} // namespace design
