#include "BrushFace.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace brushface {

bool load(const QString &fontFile)
{
    return QFontDatabase::addApplicationFont(fontFile) >= 0;
}

QStringList families()
{
    return {u"Ma Shan Zheng"_s, u"LXGW WenKai"_s, u"AR PL UKai CN"_s};
}

} // namespace brushface
