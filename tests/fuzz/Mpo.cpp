// The MPO splitter: what it finds are two different pictures of the size asked for, inside the file.

#include <cassert>

#include "platform/native/image/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform;
    const EncodedPicture bytes(data, length);
    const ImageSize size = ReadPictureSize(bytes);
    if (const auto frames = SplitMpo(bytes, size)) {
        assert(data <= frames->left.data() && frames->left.data() < frames->right.data());
        assert(frames->right.data() + frames->right.size() == data + length);
        assert(ReadPictureSize(frames->left) == size && ReadPictureSize(frames->right) == size);
    }
    return 0;
}
