/*
 * Names three weights, whose order indexes the arrays in Fonts.cpp.
 */
#pragma once

#include <cstdint>

namespace platform {

enum class FontWeight : std::uint8_t { Regular, Medium, Bold };

}  // namespace platform
