#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/PictureCodec.h"

/// The app's door to the image library: it holds the one layout classifier, applies the headset's limit on pixels, and
/// turns running out of memory into no result. Any thread. Reading a size and flipping rows need none of that, so call
/// the library's own `ReadPictureSize` and `FlipRows`.
namespace RidizuZO::MnnInterface {

/// Loads the classifier from the packaged model, unless it is loaded. After a failure a later call tries again.
void MnnStart();
void Release();

/// The layout class of a frame of about `ConstValue::ThumbnailPixels` pixels; -1 while the classifier is not loaded.
int Predict(const RgbImage& thumbnail);

/// Decodes any format, WebP included, to its own size or to `scaleTo`. Nothing for a damaged picture, or for one of
/// more than `SpriteManager::MaxPixels`.
std::optional<RgbImage> DecodeToRgb(EncodedPicture bytes, ImageSize scaleTo = {});

/// No bytes on failure.
std::vector<std::uint8_t> EncodeRgbToPng(const RgbImage& image);

CutType GetCuttype(int layoutClass);

/// What one eye sees of a frame of that layout, at the given size.
RgbImage CutAndScale(const RgbImage& frame, ImageSize size, int layoutClass);

}  // namespace RidizuZO::MnnInterface
