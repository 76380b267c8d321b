#pragma once

#include <cstdint>

namespace platform::textures {

/// Any thread. What the textures made by `Texture::Create` that are still alive take on the GPU, mipmaps included;
/// for benchmarks of what a screen keeps.
std::int64_t BytesInUse();

}  // namespace platform::textures
