#pragma once

#include <optional>
#include <string_view>

#include "foundation/Prelude.h"
#include "media/pictures/PicType.h"
#include "platform/native/image/PictureCodec.h"

/// Decoding by kind of picture, and telling a layout from a frame or from a name. Any thread.
/// A layout class is a key of `ConstValue::TextureTypesMap`, and -1 means not recognised.
namespace RidizuZO::ImageTool {

/// Loads the classifier. Until then it recognises nothing.
void ImageToolStart();

/// Classifies a frame of thumbnail size, top row first.
int ImageToolPredict(const RgbImage& thumbnail);

/// Classifies a picture of any size, top row first.
int RgbBytePredict(const RgbImage& picture);

/// The same shape at about `ConstValue::ThumbnailPixels` pixels, and at least one each way. `size` is not empty.
ImageSize getThumbnailWH(ImageSize size);

/// Top row first, at the picture's own size or at `scaleTo`. Both views of an MPO file come side by side.
/// Nothing when it is damaged or over the limit.
std::optional<RgbImage> PicByteToRgb(EncodedPicture bytes, PicType type, ImageSize scaleTo = {});

/// These two give the bottom row first, as a texture takes it.
std::optional<RgbImage> PicByteToRgbByte(EncodedPicture bytes, PicType type);
std::optional<RgbImage> PicByteZoomToRgbByte(EncodedPicture bytes, PicType type, ImageSize size);

/// The class of the rightmost keyword in a path, such as "LR_180" or "MKX200", in any letter case.
int PredictByName(std::string_view path);

/// Whether a path says that each eye has a full-size half: "FULL_SBS", "full-ou", ".mpo" and the like.
bool NamePredictFullSBSorTB(std::string_view path);

}  // namespace RidizuZO::ImageTool
