/*
 * Recognises a picture by its first bytes and passes it to the matching decoder: libjpeg, libpng,
 * libwebp or stb_image. `DecodePicture` reads the size from the header and checks it against the
 * pixel limit before anything is decoded, then calls the decoder found in `Formats`. The decoders
 * return RGB at exactly the requested size, with transparency in PNG and WebP laid over black.
 * `SplitMpo` finds the two pictures of a stereo file without decoding, and `EncodePng` goes the
 * other way.
 */
#include "platform/native/image/PictureCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string_view>

#include <png.h>
#include <stb/stb_image.h>
#include <webp/decode.h>

#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/Jpeg.h"

namespace platform {
namespace {

/// Owns the state of libpng's simplified interface.
struct Png : png_image {
    Png() : png_image{.version = PNG_IMAGE_VERSION} {}
    // A copy would share libpng's state, and both destructors would free it.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    ~Png() { png_image_free(this); }

    /// libpng refuses a side of more than a million pixels.
    ImageSize Open(EncodedPicture bytes) {
        if (!png_image_begin_read_from_memory(this, bytes.data(), bytes.size())) return {};
        return {static_cast<int>(width), static_cast<int>(height)};
    }
};

std::optional<RgbImage> DecodePng(EncodedPicture bytes, ImageSize size) {
    Png png;
    // If opening fails the size is empty, and the finishing call below fails too, as there is no
    // reader state.
    RgbImage image = RgbImage::OfSize(png.Open(bytes));
    // Opening fills in the file's own format and flags, so the wanted ones are set only
    // afterwards.
    png.format = PNG_FORMAT_RGB;
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Transparent pixels are blended onto this colour.
    const png_color black{};
    if (!png_image_finish_read(&png, &black, image.pixels.data(), 0, nullptr)) return std::nullopt;
    if (image.Size() != size) return Resize(image, size);
    return image;
}

ImageSize WebpSize(EncodedPicture bytes) {
    ImageSize size;
    return WebPGetInfo(bytes.data(), bytes.size(), &size.width, &size.height) ? size : ImageSize{};
}

std::optional<RgbImage> DecodeWebp(EncodedPicture bytes, ImageSize size) {
    constexpr int WithAlpha = 4;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
        return std::nullopt;
    }
    const int channels = config.input.has_alpha ? WithAlpha : RgbImage::Channels;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.Pixels()) * channels);
    // libwebp scales while it decodes, so no full-size copy is made.
    config.options.use_scaling = size != ImageSize{config.input.width, config.input.height};
    config.options.scaled_width = size.width;
    config.options.scaled_height = size.height;
    config.output.colorspace = config.input.has_alpha ? MODE_rgbA : MODE_RGB;  // Premultiplied, and so over black.
    // libwebp writes into `pixels`, which the vector owns, so there is no output buffer to free.
    config.output.is_external_memory = 1;
    config.output.u.RGBA = {pixels.data(), size.width * channels, pixels.size()};
    if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) return std::nullopt;

    if (channels == WithAlpha) {
        const std::size_t kept = pixels.size() / WithAlpha * RgbImage::Channels;
        // Drops each fourth byte in place: i = 3 reads byte 4, i = 6 reads byte 8. Reading is
        // never behind writing, so the loop must run forwards.
        for (std::size_t i = 0; i < kept; ++i) pixels[i] = pixels[i + i / RgbImage::Channels];
        pixels.resize(kept);
    }
    return RgbImage{size.width, size.height, std::move(pixels)};
}

int StbLength(EncodedPicture bytes) {
    // stb_image takes the length as an int; a plain cast of a larger one could turn negative.
    return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
}

ImageSize StbSize(EncodedPicture bytes) {
    ImageSize size;
    if (!stbi_info_from_memory(bytes.data(), StbLength(bytes), &size.width, &size.height, nullptr)) return {};
    // INT_MIN has no positive counterpart, so negating it would overflow.
    if (size.height < 0 && size.height != INT_MIN) size.height = -size.height;  // A BMP stored from the top down.
    return size;
}

std::optional<RgbImage> DecodeStb(EncodedPicture bytes, ImageSize size) {
    ImageSize full;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(bytes.data(), StbLength(bytes), &full.width, &full.height, nullptr, RgbImage::Channels),
        stbi_image_free);
    if (!pixels || full.IsEmpty()) return std::nullopt;
    // A wide type, so that the offset below is not computed in int, where a large picture could
    // overflow it.
    std::ptrdiff_t y = 0;
    return ResizeRows([&] { return pixels.get() + y++ * full.width * RgbImage::Channels; }, full, size);
}

// Both functions use the upright size: what `readSize` returns can be passed to `decode`
// unchanged.
struct Format {
    std::string_view signature;
    ImageSize (*readSize)(EncodedPicture);
    std::optional<RgbImage> (*decode)(EncodedPicture, ImageSize);
};

constexpr std::array<Format, 5> Formats{{
    {"\xFF\xD8", [](EncodedPicture bytes) { return jpeg::ReadHeader(bytes).Size(); }, jpeg::Decode},
    {"\x89PNG", [](EncodedPicture bytes) { return Png().Open(bytes); }, DecodePng},
    {"RIFF", WebpSize, DecodeWebp},
    {"BM", StbSize, DecodeStb},
    {"GIF8", StbSize, DecodeStb},
}};

// Null for an unknown signature, or for input shorter than the signature it would need.
const Format* FormatOf(EncodedPicture bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto format = std::ranges::find_if(Formats, [&](const Format& f) { return text.starts_with(f.signature); });
    return format == Formats.end() ? nullptr : format;
}

}  // namespace

ImageSize ReadPictureSize(EncodedPicture bytes) {
    const Format* format = FormatOf(bytes);
    const ImageSize size = format ? format->readSize(bytes) : ImageSize{};
    // Reduces a size with just one usable side to the plain empty one, so that callers see a
    // single form of failure.
    return size.IsEmpty() ? ImageSize{} : size;
}

std::optional<RgbImage> DecodePicture(EncodedPicture bytes, const DecodeOptions& options) {
    const ImageSize size = ReadPictureSize(bytes);
    if (size.IsEmpty() || size.Pixels() > options.maxPixels) return std::nullopt;
    // `FormatOf` cannot return null here, since a size that is not empty came from a known format.
    return FormatOf(bytes)->decode(bytes, options.scaleTo.IsEmpty() ? size : options.scaleTo);
}

// Takes the first two embedded JPEGs whose upright size equals `frameSize`; thumbnails of another
// size are passed over. Fewer than two give no result.
std::optional<MpoFrames> SplitMpo(EncodedPicture bytes, ImageSize frameSize) {
    if (frameSize.IsEmpty()) return std::nullopt;
    constexpr int MaxCandidates = 4096;  // A real file has a handful; one made of start markers must not stall us.
    constexpr std::string_view StartMarker = "\xFF\xD8\xFF";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    std::optional<EncodedPicture> left;
    std::size_t at = text.find(StartMarker);
    // The search goes on just behind the start marker, not behind the picture, whose length is
    // unknown here. So pictures nested inside a segment are tried too.
    for (int tried = 0; at != text.npos && tried < MaxCandidates; ++tried, at = text.find(StartMarker, at + 2)) {
        // Reaches to the end of the file, so the left picture's bytes also contain the right one;
        // a decoder stops at the end of its own picture.
        const EncodedPicture candidate = bytes.subspan(at);
        if (jpeg::ReadHeader(candidate).Size() != frameSize) continue;
        if (left) return MpoFrames{*left, candidate};
        left = candidate;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    if (image.IsEmpty()) return {};
    Png png;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound worked out from the width, height and format, which must be set by now. The
    // write replaces it with the length used.
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> bytes(length);
    if (!png_image_write_to_memory(&png, bytes.data(), &length, 0, image.pixels.data(), 0, nullptr)) return {};
    bytes.resize(length);
    bytes.shrink_to_fit();
    return bytes;
}

}  // namespace platform
