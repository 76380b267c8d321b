/*
 * Packs a set of layers into 32 bits, one for each layer's enum value.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

/// Decides which cameras draw an object and which rays hit it.
enum class Layer : uint8_t { Default, UI, LeftEye, RightEye, IgnoreRaycast };

class LayerMask {
public:
    constexpr LayerMask(std::initializer_list<Layer> layers = {}) {
        for (Layer layer : layers) _bits |= Bit(layer);
    }
    static constexpr LayerMask All() { return ~LayerMask(); }

    constexpr bool Contains(Layer layer) const { return _bits & Bit(layer); }
    constexpr uint32_t Bits() const { return _bits; }
    // Also sets the bits that no layer uses: without `IgnoreRaycast`, which is bit 4, the mask is
    // 0xFFFFFFEF.
    constexpr LayerMask operator~() const {
        LayerMask rest;
        rest._bits = ~_bits;
        return rest;
    }

private:
    static constexpr uint32_t Bit(Layer layer) { return 1u << uint32_t(layer); }

    uint32_t _bits = 0;
};

}  // namespace platform
