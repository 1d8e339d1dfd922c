// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

using namespace Qt::StringLiterals;

void DesktopShell::openWebPage(const QString &address)
{
    // Parsed in the same StrictMode as in isWebAddress(), so what is opened is what was checked.
    if (isWebAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "http:page" has the right scheme but no host, so the last test refuses it.
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}
