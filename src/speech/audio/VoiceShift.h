// SPDX-FileCopyrightText: 2027 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

namespace speech {

// A recording of a voice made lower and quicker, as a grown-up would say it: the model was
// taught on grown-ups' speech and hears a child's high, slow voice far worse. The pitch and
// the voice's resonances move down together by `cents` (negative: lower), and the whole is
// played `tempo` times as fast. The time is stretched by overlap-add of pieces that line up
// with the voice's own period (so the voice stays whole), then the sound is resampled.
// For a short stretch of speech, all at once; 16 kHz mono.
QList<float> shiftedVoice(const float *samples, qsizetype count, double cents, double tempo);
inline QList<float> shiftedVoice(const QList<float> &samples, double cents, double tempo)
{
    return shiftedVoice(samples.constData(), samples.size(), cents, tempo);
}

// The voice's usual pitch in a stretch of speech: the median of its voiced moments' pitch, in
// Hz (0 with too few voiced moments to tell).
double voicePitchHz(const QList<float> &samples);

// The sound made `factor` times as long without changing its pitch (the overlap-add step).
QList<float> stretchedTime(const float *samples, qsizetype count, double factor);

} // namespace speech
