#pragma once

#include "ui/Navigation.h"

#include <QList>
#include <QString>

namespace scenes {

// An item word of a scene: what the child says (and the label shows), what is looked up in
// the picture index, and whether the pictures come before the label.
struct ItemRow
{
    QString spoken;
    QString lookedUp;
    bool picturesFirst = false;
};

struct SceneVocabulary
{
    ScreenId screen;
    int designIndex;        // which scene design
    int commandSetPosition; // entry of the command-set list the scene listens with
    bool helpClickHidesFirst;
    QList<ItemRow> items;
};

// The scene's words, compared before the items, in this order.
inline constexpr QStringView ExitWord = u"退出";
inline constexpr QStringView ReturnWord = u"返回";
inline constexpr QStringView HelpWord = u"帮助";

const SceneVocabulary &animals();
const SceneVocabulary &plants();
const SceneVocabulary &manMadeObjects();
const QList<const SceneVocabulary *> &allScenes();

} // namespace scenes
