#include "follow/NoiseSuppressor.h"

#include <algorithm>
#include <cmath>
#include <speex/speex_preprocess.h>

namespace follow {

NoiseSuppressor::NoiseSuppressor() : m_state(speex_preprocess_state_init(int(frameSamples), 16000))
{
    spx_int32_t on = 1, off = 0;
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_AGC, &off);
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_DEREVERB, &off);
    m_pending.reserve(frameSamples);
}

NoiseSuppressor::~NoiseSuppressor() { speex_preprocess_state_destroy(m_state); }

namespace {
constexpr std::size_t levelFrames = 250; // 5 s
// Below 22 dB the recogniser misheard (people at 15 and 10 dB of pink noise); above, the
// suppressor's changes to the voice cost more than the noise it takes out (a recording room's own
// hiss: re-lock after a skip slowed from 1.6 to 2.6 s with it on). The gap keeps it from
// switching back and forth in a room near the line.
constexpr double noisyBelowDb = 22, quietAboveDb = 26;
// Levels are dB of a sample's mean square: 20 is an rms of 10 (-70 dBFS), below any microphone's
// hiss.
constexpr float silenceDb = 20;
} // namespace

void NoiseSuppressor::run(std::int16_t* frame)
{
    double energy = 1;
    for (std::size_t i = 0; i < frameSamples; ++i)
        energy += double(frame[i]) * frame[i];
    const float level = float(10 * std::log10(energy / double(frameSamples)));
    if (m_levels.size() < levelFrames)
        m_levels.push_back(level);
    else
        m_levels[m_next] = level;
    m_next = (m_next + 1) % levelFrames;
    // Judged every fifth of a second, once there is a second to judge by: the voice's level (the
    // loud tenth of the frames) over the room's (the quietest fiftieth).
    if (m_levels.size() >= 50 && m_next % 10 == 0) {
        std::vector<float> sorted = m_levels;
        std::sort(sorted.begin(), sorted.end());
        const float loud = sorted[sorted.size() * 9 / 10], quiet = sorted[sorted.size() / 50];
        m_snr = loud - quiet;
        // Digital silence (a file, a muted input) is no noise however quiet the voice over it.
        if (quiet < silenceDb)
            m_noisy = false;
        else if (m_snr < noisyBelowDb)
            m_noisy = true;
        else if (m_snr > quietAboveDb)
            m_noisy = false;
    }
    std::int16_t raw[frameSamples];
    std::copy(frame, frame + frameSamples, raw);
    speex_preprocess_run(m_state, frame);
    if (!m_noisy)
        std::copy(raw, raw + frameSamples, frame);
}

std::vector<std::int16_t> NoiseSuppressor::process(const std::int16_t* samples, std::size_t count)
{
    std::vector<std::int16_t> out;
    out.reserve((m_pending.size() + count) / frameSamples * frameSamples);
    std::size_t i = 0;
    if (!m_pending.empty()) {
        const std::size_t take = std::min(count, frameSamples - m_pending.size());
        m_pending.insert(m_pending.end(), samples, samples + take);
        i = take;
        if (m_pending.size() < frameSamples)
            return out;
        run(m_pending.data());
        out.insert(out.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
    }
    for (; i + frameSamples <= count; i += frameSamples) {
        const std::size_t at = out.size();
        out.insert(out.end(), samples + i, samples + i + frameSamples);
        run(out.data() + at);
    }
    m_pending.insert(m_pending.end(), samples + i, samples + count);
    return out;
}

} // namespace follow
