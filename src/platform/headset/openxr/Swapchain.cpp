/*
 * Wraps a runtime swap chain's images as textures and passes them back and forth. A stage is
 * acquired, drawn to and released, and `SubImage` then tells the compositor which pixels of the
 * chain to show.
 */
#include "platform/headset/openxr/Swapchain.h"

#include <bit>

#include <epoxy/gl.h>

#include "platform/headset/openxr/GraphicsBinding.h"

namespace platform::openxr {
namespace {

std::vector<std::shared_ptr<Texture>> WrapImages(XrSwapchain swapchain, Vector2Int size) {
    std::vector<std::shared_ptr<Texture>> stages;
    for (uint32_t name : TexturesOf(swapchain)) stages.push_back(Texture::External(name, size, TextureFormat::Srgba8));
    return stages;
}

}  // namespace

std::unique_ptr<Swapchain> Swapchain::Open(XrSession session, Vector2Int size, bool mipmaps) {
    // A full mip chain has as many levels as the longer side has binary digits: 1600 by 1440 gives
    // 11, from 1600 down to 1.
    const XrSwapchainCreateInfo info{
        .type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
        .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT |
                      XR_SWAPCHAIN_USAGE_SAMPLED_BIT,
        .format = GL_SRGB8_ALPHA8,
        .sampleCount = 1,
        .width = uint32_t(size.x),
        .height = uint32_t(size.y),
        .faceCount = 1,
        .arraySize = 1,
        .mipCount = mipmaps ? uint32_t(std::bit_width(uint32_t(std::max(size.x, size.y)))) : 1};
    auto handle = Create(xrCreateSwapchain, xrDestroySwapchain, session, info, "make an sRGB swap chain");
    return std::make_unique<Swapchain>(std::move(handle), size, mipmaps);
}

// The base is initialized before `_handle`, so the images are listed while `handle` still holds
// the chain.
Swapchain::Swapchain(Handle<XrSwapchain> handle, Vector2Int size, bool mipmaps)
    : LayerSwapchain(WrapImages(handle.get(), size)), _handle(std::move(handle)), _hasMipmaps(mipmaps) {}

int Swapchain::Acquire() {
    const XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    uint32_t stage = 0;
    Check(xrAcquireSwapchainImage(_handle.get(), &acquire, &stage), "hand out an image");
    const XrSwapchainImageWaitInfo wait{.type = XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, .timeout = XR_INFINITE_DURATION};
    // Acquiring only names the image, which the compositor may still be reading; drawing has to
    // wait for this.
    Check(xrWaitSwapchainImage(_handle.get(), &wait), "free an image");
    return int(stage);
}

void Swapchain::Release(int stage) {
    // The smaller levels are made from the finished picture while the image is still ours, as it
    // may not be written to after the release.
    if (_hasMipmaps) {
        Stages().at(size_t(stage))->Bind();
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    Check(xrReleaseSwapchainImage(_handle.get(), &release), "take an image back");
    LayerSwapchain::Release(stage);
}

XrSwapchainSubImage Swapchain::SubImage(const Rect& region) const {
    const Vector2 size = Size();
    // Both edges are rounded, so regions that share an edge meet without a gap. The clamps keep at
    // least one pixel inside the image: an empty region at the right edge of a width of 100
    // becomes pixel 99, with width 1.
    const Vector2Int min = glm::clamp(Vector2Int(glm::round(region.Min() * size)), Vector2Int(0), Size() - 1);
    const Vector2Int max = glm::clamp(Vector2Int(glm::round(region.Max() * size)), min + 1, Size());
    return {.swapchain = _handle.get(), .imageRect = {{min.x, min.y}, {max.x - min.x, max.y - min.y}}};
}

}  // namespace platform::openxr
