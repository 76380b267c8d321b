/*
 * Turns bytes and picture files into textures, and textures back into bytes or PNG files. Whatever
 * passes through the picture codec has its rows flipped, after decoding or before encoding, while
 * raw bytes go in and out as they are. GetSpriteFromImageFile builds on Bytes2Texture2D; the
 * functions share no state.
 */
#include "foundation/helpers/Textures.h"

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/RecordLists.h"
#include "platform/core/FileIo.h"
#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/PictureCodec.h"
#include "platform/render/RenderTarget.h"

namespace RidizuZO::HelperScript {

std::shared_ptr<Texture> RGBByteToTexture(std::span<const std::uint8_t> bytes) {
    return Texture::Create({ConstValue::ThumbnailWidth, ConstValue::ThumbnailHeight}, bytes,
                           {.format = TextureFormat::Srgb8});
}

// Gives four bytes a pixel where RGBByteToTexture takes three, so the result cannot be fed back to
// it unchanged.
std::vector<std::uint8_t> TextureToRGBByte(const std::shared_ptr<Texture>& texture) {
    return ReadBack(texture, texture->Size()).rgba;
}

std::shared_ptr<Texture> Bytes2Texture2D(std::span<const std::uint8_t> encoded) {
    auto picture = DecodePicture(encoded);
    if (!picture) return nullptr;
    FlipRows(*picture);
    return Texture::Create({picture->width, picture->height}, picture->pixels, {.format = TextureFormat::Srgb8});
}

std::shared_ptr<Texture> ChangeTextureByType(const std::shared_ptr<Texture>& frame, int type, int layoutClass) {
    const Vector2Int size(type == 0 ? ConstValue::ThumbnailWidth : ConstValue::thumbnialGridWidth,
                          ConstValue::ThumbnailHeight);
    LogHelper::Info("ChangeTextureByType CropRect size x : 0 y : 0 width : {} height : {}", size.x, size.y);
    LogHelper::Info("ChangeTextureByType Ori Texture size width : {} height : {}", frame->Width(), frame->Height());

    const TextureDirection packing = SetCurTextureTypeByIndex(layoutClass).direction;
    RenderTarget eye(size);
    // The region is in fractions of the frame: a 4000 by 2000 side-by-side frame gives a 2000 by
    // 2000 half, and a layout that is neither of these two gives the whole frame.
    Blit(frame, eye,
         {0, 0, packing == TextureDirection::SideBySide ? 0.5f : 1, packing == TextureDirection::TopBottom ? 0.5f : 1});
    LogHelper::Info("ChangeTextureByType Final Texture size width : {} height : {}", size.x, size.y);
    return eye.GetTexture();
}

std::optional<Sprite> GetSpriteFromImageFile(const std::string& path) {
    const auto bytes = files::Read(path);
    if (const auto texture = bytes ? Bytes2Texture2D(AsEncodedPicture(*bytes)) : nullptr) return TextureRegion{texture};
    LogHelper::Info("{}: {}", bytes ? "Failed to load PNG image" : "File not found", path);
    return std::nullopt;
}

void SaveAvatarImage(const std::shared_ptr<Texture>& texture, const std::string& folder, const std::string& name) {
    RgbImage picture{texture->Width(), texture->Height(), ReadBack(texture, texture->Size()).Rgb()};
    FlipRows(picture);
    const auto png = EncodePng(picture);

    const auto file = std::filesystem::path(folder) / name;
    std::error_code error;
    // The new PNG is already encoded, so a throw before this point leaves the old avatar in place.
    // A file that does not exist sets no error, and a failed removal is only logged before the
    // write is tried.
    std::filesystem::remove(file, error);
    if (error) LogHelper::Error("Error deleting old avatar image: {}", error.message());
    files::Write(file, std::string(png.begin(), png.end()));
    LogHelper::Info("Avatar image save to: {}", file.string());
}

}  // namespace RidizuZO::HelperScript
