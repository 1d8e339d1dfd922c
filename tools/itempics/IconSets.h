// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <map>

// One Iconify JSON set as installed by npm: icon bodies plus the credit line.
struct IconSet
{
    QString prefix;
    QString name;
    QString author;
    QString authorUrl;
    QString licence;
    QString licenceSpdx;
    QString licenceUrl;
    QJsonObject icons;
    QJsonObject aliases;
    double width = 16;
    double height = 16;
};

class IconSets
{
public:
    explicit IconSets(const QString &dir) : m_dir(dir) { }

    // Loads the set on first use; a missing or broken file is fatal for the caller.
    Result<const IconSet *> set(const QString &prefix);
    // A standalone SVG document for the icon, or empty when the name is unknown.
    QByteArray svg(const QString &prefix, const QString &name);

private:
    QString m_dir;
    std::map<QString, IconSet> m_sets; // node-based, so handed-out pointers stay valid
};

// Crops an image to its non-transparent pixels.
QImage trimmed(const QImage &image);
