#pragma once

#include <QtGlobal>

namespace speech {

// Raises a quiet voice for the keyword spotter, as a parent would turn a microphone up for a
// child across the room. The gain follows the loudest sound heard lately: it is 1 while that
// reaches the target level, and grows as that falls below it, up to a limit. The level
// follows a louder sound at once and lets go of it slowly, so a normal voice is never turned
// up between its words and the soft start of a word is not swollen.
class QuietVoiceGain
{
public:
    // maxGainDb <= 0 leaves the sound as it is.
    QuietVoiceGain(float maxGainDb, float targetDbfs, float releaseDbPerSecond, int sampleRate);

    bool isOn() const { return m_maxGain > 1.0f; }
    void apply(float *samples, qsizetype count);
    // The gain given to the last sound.
    float gain() const { return m_gain; }

private:
    float m_maxGain;
    float m_target;
    float m_releasePerSample; // log of the level's fall per sample
    qsizetype m_frame;
    float m_level = 0.0f; // the loudest 10 ms lately, RMS
    float m_gain = 1.0f;
};

} // namespace speech
