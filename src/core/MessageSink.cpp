// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageSink.h"

using namespace Qt::StringLiterals;

QString applicationTitle()
{
    return u"米拉多卡"_s;
}
