#include "shell/widgets/InterfaceSounds.h"

#include <cmath>
#include <numbers>

namespace RidizuZO {
namespace {

/// A tone that glides from one pitch towards another as it dies away. The pitches are high because every sound is
/// played at about three quarters of its speed.
struct Tap {
    float startHertz;
    float endHertz;
    float decaySeconds;
    float overtone;  ///< The share of a bright partial, which makes the attack.
};

Tap TapOf(AudioType type) {
    switch (type) {
        case AudioType::ButtonHover: return {2400, 2200, 0.008f, 0.1f};
        case AudioType::ButtonClick: return {1300, 900, 0.014f, 0.3f};
        case AudioType::KeyboardHover: return {2800, 2600, 0.004f, 0.1f};
        case AudioType::KeyboardPress: return {1700, 1200, 0.008f, 0.45f};
        case AudioType::KeyboardBackspace: return {1000, 620, 0.012f, 0.35f};
        case AudioType::KeyboardSwitch: return {900, 1500, 0.014f, 0.2f};
    }
    return {};
}

constexpr float Peak = 0.5f;
constexpr float AttackSeconds = 0.0008f;
constexpr float DecaysHeard = 7;
/// The second mode of a bar, over its first.
constexpr float OvertoneRatio = 2.76f;

}  // namespace

AudioClip MakeInterfaceSound(AudioType type) {
    const Tap tap = TapOf(type);
    AudioClip clip{.name = EnumName(type)};
    clip.samples.resize(static_cast<std::size_t>(tap.decaySeconds * DecaysHeard * clip.sampleRate));
    float phase = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float time = static_cast<float>(i) / clip.sampleRate;
        const float left = std::exp(-time / tap.decaySeconds);
        phase += 2 * std::numbers::pi_v<float> * std::lerp(tap.endHertz, tap.startHertz, left) / clip.sampleRate;
        const float tone = std::lerp(std::sin(phase), std::sin(phase * OvertoneRatio), tap.overtone * left);
        clip.samples[i] = Peak * tone * (left - std::exp(-DecaysHeard)) * std::min(time / AttackSeconds, 1.0f);
    }
    return clip;
}

}  // namespace RidizuZO
