#pragma once

#include <future>
#include <memory>

#include "platform/core/ThreadPool.h"
#include "platform/native/image/RgbImage.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlObject.h"

namespace platform {

/// Makes the player's textures, which are clamped and opaque. GL thread.
class TextureMaker {
public:
    /// Its contents are undefined. With more than one level it is filtered between them.
    static GlObject Make(ImageSize size, int format, int levels = 1);

    /// A black one, from another thread: finding memory for a very large texture takes many frames.
    std::future<GlObject> MakeAside(ImageSize size, int format);

private:
    std::unique_ptr<GlContext> _context;  // The worker's.
    ThreadPool _worker{1};
};

}  // namespace platform
