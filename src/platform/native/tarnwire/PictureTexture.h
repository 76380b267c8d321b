#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::tarnwire {

struct Picture;

/// Draws over some rows of a picture as RGBA: `rows` holds `count` of them, from picture row `top + count - 1` up to
/// `top`, each `width` pixels wide.
using RowPainter = std::function<void(std::uint8_t* rows, int width, int top, int count)>;

/// Puts a decoded picture into `texture` on the calling thread's GL context, bottom row first: in place when its size
/// is the texture's, else into a new texture of the picture's size, which `texture`, `width` and `height` then name.
/// Returns whether the texture is a new one, which its user must be told of.
///
/// The picture is converted to RGBA a strip of rows at a time into `strip`, which is reused: each strip goes to the
/// texture while it is still in the processor's cache, so the whole picture in RGBA is never written to memory and
/// read back. `paint`, when given, draws over each strip before it goes.
bool UploadPicture(unsigned& texture, int& width, int& height, const Picture& picture, std::vector<std::uint8_t>& strip,
                   const RowPainter& paint = {});

}  // namespace platform::tarnwire
