// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoticeFilter.h"

bool NoticeFilter::firstTime(const QString &notice)
{
    if (m_said.contains(notice))
        return false;
    m_said.insert(notice);
    return true;
}
