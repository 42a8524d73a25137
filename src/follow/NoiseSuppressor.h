#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpeexPreprocessState_;

// Takes a steady noise (a fan, the hum of a hall, hiss) out of 16 kHz mono samples before the
// recogniser hears them: in noise it heard words that were not said and lost those that were.
// Speex's spectral subtraction, with its level control off (a gain that rose in the pauses would
// bring the noise back) and its voice detection left off (the decoder has its own). In a quiet
// room the samples pass as they came: there the changes it makes to a voice cost more than the
// noise it takes out.
namespace follow {

class NoiseSuppressor {
public:
    // Samples are taken in 20 ms frames.
    static constexpr std::size_t frameSamples = 320;

    NoiseSuppressor();
    ~NoiseSuppressor();
    NoiseSuppressor(const NoiseSuppressor&) = delete;
    NoiseSuppressor& operator=(const NoiseSuppressor&) = delete;

    // The samples with the noise taken out when the room is noisy, else as they came. Whole frames come back at once; the rest of
    // a frame waits for the next call, so what comes back is never more than a frame behind what went in.
    std::vector<std::int16_t> process(const std::int16_t* samples, std::size_t count);

    // Whether the noise stands close enough under the voice to be taken out.
    bool noisy() const { return m_noisy; }
    // The loud frames' level over the quiet frames' in the last seconds, in dB.
    double signalToNoise() const { return m_snr; }

private:
    void run(std::int16_t* frame);
    SpeexPreprocessState_* m_state;
    std::vector<std::int16_t> m_pending; // the start of a frame not yet whole
    std::vector<float> m_levels;         // the frames' levels in dB, the last few seconds, a ring
    std::size_t m_next = 0;
    double m_snr = 100;
    bool m_noisy = false;
};

} // namespace follow
