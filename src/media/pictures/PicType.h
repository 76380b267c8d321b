#pragma once

namespace RidizuZO {

/// How a picture file is decoded. An MPO file holds two views, which are shown side by side.
enum class PicType { NORMAL, MPO, WEBP };

}  // namespace RidizuZO
