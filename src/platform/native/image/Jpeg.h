#pragma once

#include "platform/native/image/PictureCodec.h"

/// The JPEG side of PictureCodec.h, which is the header to use.
namespace platform::jpeg {

/// What the segments before the first scan say.
struct Header {
    ImageSize stored;
    int quarterTurns = 0;   ///< Clockwise turns that set the stored pixels upright,
    bool mirrored = false;  ///< once they are mirrored.

    ImageSize Upright(ImageSize size) const { return quarterTurns % 2 ? ImageSize{size.height, size.width} : size; }
    ImageSize Size() const { return Upright(stored); }
};

/// Takes bounded time whatever the bytes, since the MPO splitter tries it at every start marker of a file.
Header ReadHeader(EncodedPicture bytes);

std::optional<RgbImage> Decode(EncodedPicture bytes, ImageSize size);

}  // namespace platform::jpeg
