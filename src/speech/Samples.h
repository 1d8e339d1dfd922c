// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>

namespace speech {

// A sample as the recogniser may take it: within [-1, 1], and silence for what is not a
// number at all (a NaN or an infinity from a broken file or device would spoil the
// recogniser's state for good).
inline float saneSample(double value)
{
    return std::isfinite(value) ? float(std::clamp(value, -1.0, 1.0)) : 0.0f;
}

} // namespace speech
