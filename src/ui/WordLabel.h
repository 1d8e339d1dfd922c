// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// The scenes' word display: red text at 72 points in the brush face, centred, on a
// transparent back.
class WordLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WordLabel(QWidget *stage);
};
