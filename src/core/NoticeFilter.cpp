#include "NoticeFilter.h"

bool NoticeFilter::firstTime(const QString &notice)
{
    if (m_said.contains(notice))
        return false;
    m_said.insert(notice);
    return true;
}
