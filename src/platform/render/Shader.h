#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlObject.h"

namespace platform {

/// The program of one file, `assets/shaders/NAME.glsl`. Main thread only.
///
/// The file holds both stages, under `#ifdef VERTEX` and `#ifdef FRAGMENT`, and may `#include "Other.glsl"`, which
/// takes each file once. Every program starts with `Prelude.glsl`: see there for the attributes and the uniforms that
/// the engine sets, and `Unlit.glsl` for an example. All other uniforms are properties of a material.
class Shader {
public:
    struct Uniform {
        std::string name;  ///< Without the "[0]" of an array.
        int location;
        uint32_t type;
        int count;
    };

    /// Compiled on first use, and shared from then on. Throws std::runtime_error with the compiler's message.
    static std::shared_ptr<const Shader> Load(std::string_view name);

    uint32_t Program() const { return _program.Name(); }
    std::span<const Uniform> Uniforms() const { return _uniforms; }

    /// Prefer `Load`.
    explicit Shader(std::string_view name);

private:
    GlObject _program;
    std::vector<Uniform> _uniforms;
};

}  // namespace platform
