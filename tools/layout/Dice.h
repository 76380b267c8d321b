/*
 * Turns the numbers of one seeded engine into ranges, chances and weighted picks. Every draw
 * advances that engine, so adding or reordering calls changes all later results for the same seed.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace training {

/// Random choices that a seed repeats exactly.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _engine(seed) {}

    // The upper 24 of 32 bits fit a float exactly, giving fractions from 0 to just under 1.
    float Between(float low, float high) { return low + (high - low) * static_cast<float>(_engine() >> 8) / (1 << 24); }
    float Around(float spread) { return Between(-spread, spread); }
    // The count must not be zero, as it is a divisor.
    int Below(std::size_t count) { return static_cast<int>(_engine() % count); }
    bool Chance(float probability) { return Between(0, 1) < probability; }

    template <class T>
    const T& Pick(const std::vector<T>& choices) {
        return choices[Below(choices.size())];
    }

    template <class T>
    struct Weighted {
        T value;
        float weight;
    };

    template <class T>
    T Draw(std::initializer_list<Weighted<T>> choices) {
        float total = 0;
        for (const auto& choice : choices) total += choice.weight;
        float left = Between(0, total);
        for (const auto& choice : choices) {
            // Weights 3 and 1 with 3.5 drawn leave 0.5, then -0.5, so the second is taken. A
            // weight of 0 is never chosen here.
            if ((left -= choice.weight) < 0) return choice.value;
        }
        // Reached when rounding leaves nothing below zero.
        return choices.begin()->value;
    }

private:
    std::mt19937 _engine;
};

}  // namespace training
