/*
 * Turns a counter or a grid cell into repeatable pseudo-random numbers, using integer arithmetic
 * that wraps and no outside state. Dice scrambles a rising count, so adding or removing a draw
 * changes every later one from the same dice.
 */
#include "playback/environment/places/Noise.h"

namespace RidizuZO::scenery {
namespace {

using namespace platform;

/// From 0 to 1.
float Scramble(uint32_t bits) {
    bits = (bits ^ bits >> 16) * 0x7feb352dU;
    bits = (bits ^ bits >> 15) * 0x846ca68bU;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return float((bits ^ bits >> 16) >> 8) / (1 << 24);
}

float Octave(Vector3 point) {
    const glm::uvec3 cell = glm::ivec3(glm::floor(point));
    // Flat at both ends, so no crease shows where cells meet.
    const Vector3 blend = glm::smoothstep(0.0f, 1.0f, glm::fract(point));
    const auto alongX = [&](uint32_t y, uint32_t z) {
        const uint32_t corner = cell.x + (cell.y + y) * 15731U + (cell.z + z) * 789221U;
        return Lerp(Scramble(corner), Scramble(corner + 1), blend.x);
    };
    return Lerp(Lerp(alongX(0, 0), alongX(1, 0), blend.y), Lerp(alongX(0, 1), alongX(1, 1), blend.y), blend.z);
}

}  // namespace

float Dice::Between(float min, float max) {
    return Lerp(min, max, Scramble(++_count));
}

Vector3 Dice::Direction() {
    // The arcsine spreads directions evenly by area; an even pitch would crowd them at the poles.
    const float pitch = glm::degrees(std::asin(Between(-1, 1)));
    return Euler(pitch, Between(0, 360), 0) * axis::Forward;
}

float Noise(Vector3 point, int octaves) {
    float sum = 0;
    float total = 0;
    for (float weight = 1; octaves > 0; --octaves, weight /= 2) {
        sum += Octave(point) * weight;
        total += weight;
        point = Vector3(point.y, point.z, point.x) * 2.03f + 17.3f;
    }
    // Four octaves weigh 1.875 together; dividing by that keeps the range. At least one octave is
    // needed, or this is 0 / 0.
    return sum / total;
}

}  // namespace RidizuZO::scenery
