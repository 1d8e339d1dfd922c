#include "MessageSink.h"

using namespace Qt::StringLiterals;

QString applicationTitle()
{
    return u"米拉多卡"_s;
}
