// The size reader and the decoders: what is decoded has the size that was announced, and is within the limit.

#include <cassert>

#include "platform/native/image/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform;
    constexpr std::int64_t MaxPixels = 1 << 16;
    constexpr ImageSize Small{7, 5};
    const EncodedPicture bytes(data, length);

    const ImageSize size = ReadPictureSize(bytes);
    assert(!size.IsEmpty() || size == ImageSize{});
    if (const auto image = DecodePicture(bytes, {.maxPixels = MaxPixels})) {
        assert(image->Size() == size && size.Pixels() <= MaxPixels);
        assert(image->pixels.size() == image->RowBytes() * image->height);
    }
    if (const auto image = DecodePicture(bytes, {.maxPixels = MaxPixels, .scaleTo = Small})) {
        assert(image->Size() == Small);
    }
    return 0;
}
