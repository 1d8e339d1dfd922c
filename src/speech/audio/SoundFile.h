// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A libsndfile handle that closes itself, for the readers and writers of sound files here.

#include <sndfile.h>

#include <memory>

namespace speech {

struct CloseSoundFile
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseSoundFile>;

} // namespace speech
