#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <span>

#include "platform/audio/Mixer.h"

namespace test {

enum class Ear { Left, Right };

/// The amplitude of one frequency in interleaved stereo. It is taken in short windows, so that a gap in the sound
/// costs only its own share.
inline double ToneLevel(std::span<const float> stereo, double hertz, Ear ear = Ear::Left) {
    constexpr std::size_t Window = platform::audio::SampleRate / 20;
    const double step = 2 * std::numbers::pi * hertz / platform::audio::SampleRate;
    const std::size_t windows = stereo.size() / 2 / Window;
    double level = 0;
    for (std::size_t window = 0; window < windows; ++window) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < Window; ++i) {
            const double sample = stereo[2 * (window * Window + i) + static_cast<std::size_t>(ear)];
            sum += sample * std::polar(1.0, step * static_cast<double>(i));
        }
        level += 2 * std::abs(sum) / Window / static_cast<double>(windows);
    }
    return level;
}

}  // namespace test
