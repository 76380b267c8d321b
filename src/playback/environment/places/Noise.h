#pragma once

#include <cstdint>

#include "platform/core/Maths.h"

/// Chance that is the same on every machine and at every start, so that a place always looks the same.
namespace RidizuZO::scenery {

class Dice {
public:
    explicit Dice(uint32_t seed) : _count(seed << 20) {}

    float Between(float min, float max);

    /// Any is as likely as any other.
    platform::Vector3 Direction();

private:
    uint32_t _count;
};

/// A smooth field from 0 to 1 with features about 1 apart, and with each further octave finer and fainter ones.
float Noise(platform::Vector3 point, int octaves = 1);

}  // namespace RidizuZO::scenery
