/*
 * Turns cues with ASS markup into one image of the rows they cover. Paint has WriteScript build a
 * whole script around the cues, each filtered by KeepPortableTags, then lets libass render it at
 * time zero and has Blend lay the resulting shapes over each other. The script is new for each
 * call, while the library and renderer from the constructor are kept.
 */
#include "platform/native/player/subtitles/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Maths.h"
#include "platform/core/Strings.h"

namespace platform {
namespace {

// The style's sizes count in rows of this script, and libass scales them: on a 2160-row frame the
// font size of 76 doubles to 152.
constexpr int ScriptHeight = 1080;

constexpr const char* Script = R"([Script Info]
ScriptType: v4.00+
PlayResX: {width}
PlayResY: {height}
ScaledBorderAndShadow: yes

[V4+ Styles]
Format: Name, Fontname, Fontsize, ScaleX, ScaleY, PrimaryColour, OutlineColour, BackColour, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV
Style: Default,Inter Medium,76,100,100,&H00FFFFFF,&H{edge:08X},&H{back:08X},{border},5,{padding},2,{margin},{margin},70

[Events]
Format: Layer, Start, End, Style, Text
)";

/// Keeps emphasis, colour and alignment. Places and sizes are in the units of a script whose header mpv keeps to
/// itself, so they are dropped, and a drawing with them.
std::string KeepPortableTags(std::string_view event) {
    // A tag must match as a whole, so \i1 and \c&H00FF00& stay, while \b700, \fs20 and \pos(1,2)
    // go.
    static const std::regex portable("an[1-9]|[ibus][01]|1?c(&H[0-9A-Fa-f]+&?)?");
    static const std::regex drawing("p[1-9]");
    constexpr std::size_t LongestTag = 16;

    std::string kept;
    for (;;) {
        const std::size_t open = event.find('{');
        const std::size_t close = event.find('}', open);
        // Searching on from npos finds nothing, so this ends the loop both when no brace opens and
        // when one is never closed. The rest is kept as text.
        if (close == std::string_view::npos) return kept.append(event);
        // After a backslash the brace is text: a\{b}c keeps its braces, while x{\i1\pos(1,2)}y
        // becomes x{\i1}y.
        const bool isEscaped = open > 0 && event[open - 1] == '\\';
        kept.append(event.substr(0, isEscaped ? close + 1 : open));
        if (!isEscaped) {
            for (const std::string& tag : strings::Split(event.substr(open + 1, close - open - 1), "\\")) {
                if (tag.size() > LongestTag) continue;
                if (std::regex_match(tag, drawing)) return "";
                if (std::regex_match(tag, portable)) kept += "{\\" + tag + "}";
            }
        }
        event.remove_prefix(close + 1);
    }
}

// The frame's height must not be zero. The box colour goes from ARGB to ASS order: 0x80FF0000, a
// half-opaque red, becomes 0x7F0000FF.
std::string WriteScript(const std::string& events, ImageSize frame, std::uint32_t argb) {
    constexpr int Outlined = 1, Boxed = 4;
    const bool hasBox = argb >> 24 != 0;
    // ASS counts transparency, then blue, green and red.
    const std::uint32_t back = (~argb & 0xFF000000) | (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF);
    // The script takes the frame's shape, so that letters are not stretched. A frame of 3840 by
    // 1600 gives a width of 2592, and side margins of 235.
    const int width = frame.width * ScriptHeight / frame.height;

    using fmt::arg;
    std::string script = fmt::format(Script, arg("width", width), arg("height", ScriptHeight), arg("edge", 0),
                                     arg("back", back), arg("border", hasBox ? Boxed : Outlined),
                                     arg("padding", hasBox ? 10 : 0), arg("margin", width / 11));
    for (const std::string& event : strings::Split(events, "\n")) {
        // All cues share the same second, so that rendering at time zero shows them together.
        script += "Dialogue: 0,0:00:00.00,0:00:01.00,Default," + KeepPortableTags(event) + "\n";
    }
    return script;
}

/// Lays one of libass's single-coloured shapes over the image.
void Blend(SubtitleImage& image, const ASS_Image& shape) {
    const Vector3 colour = Color::Hex(shape.color >> 8).Linear() * 255.0F;
    const float opacity = 1 - static_cast<float>(shape.color & 0xFF) / 255;
    for (int y = 0; y < shape.h; ++y) {
        for (int x = 0; x < shape.w; ++x) {
            const float over = opacity * static_cast<float>(shape.bitmap[y * shape.stride + x]) / 255;
            // Leaving here also keeps alpha above zero for the division below.
            if (over == 0) continue;
            SubtitleImage::Pixel& pixel = image.At(shape.dst_x + x, shape.dst_y + y);
            // Half coverage over an empty pixel gives alpha 0.5 and a colour weight of 0.5 / 0.5 =
            // 1, so the empty pixel's colour does not show through. Over an opaque pixel the
            // weight is 0.5.
            const float alpha = std::lerp(static_cast<float>(pixel[3]) / 255, 1.0F, over);
            for (int i = 0; i < 3; ++i) {
                pixel[i] = static_cast<std::uint8_t>(
                    std::lround(std::lerp(static_cast<float>(pixel[i]), colour[i], over / alpha)));
            }
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
}

}  // namespace

TextPainter::TextPainter(const std::string& fontConfig)
    : _library(ass_library_init(), ass_library_done), _renderer(nullptr, ass_renderer_done) {
    if (_library) {
        ass_set_message_cb(_library.get(), [](int, const char*, va_list, void*) {}, nullptr);
        _renderer.reset(ass_renderer_init(_library.get()));
    }
    if (!_renderer) throw std::runtime_error("libass did not start");
    ass_set_fonts(_renderer.get(), nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT,
                  fontConfig.empty() ? nullptr : fontConfig.c_str(), 1);
}

std::shared_ptr<const SubtitleImage> TextPainter::Paint(const std::string& events, ImageSize frame,
                                                        std::uint32_t backColor) {
    std::string script = WriteScript(events, frame, backColor);
    const std::unique_ptr<ASS_Track, decltype(&ass_free_track)> track(
        ass_read_memory(_library.get(), script.data(), script.size(), nullptr), ass_free_track);
    if (!track) return nullptr;
    ass_track_set_feature(track.get(), ASS_FEATURE_WRAP_UNICODE, 1);  // Chinese and Japanese have no spaces.
    ass_set_frame_size(_renderer.get(), frame.width, frame.height);
    ass_set_storage_size(_renderer.get(), frame.width, frame.height);
    const ASS_Image* shapes = ass_render_frame(_renderer.get(), track.get(), 0, nullptr);

    // These start inside out: with no shapes, top stays at the frame's height and bottom at 0, and
    // the check below answers null.
    int top = frame.height;
    int bottom = 0;
    for (const ASS_Image* shape = shapes; shape != nullptr; shape = shape->next) {
        top = std::min(top, shape->dst_y);
        bottom = std::max(bottom, shape->dst_y + shape->h);
    }
    if (top >= bottom) return nullptr;

    auto image = std::make_shared<SubtitleImage>(SubtitleKind::Text, frame, top, bottom);
    // libass lists its shapes from back to front, so this order lets letters cover their outline
    // and box.
    for (const ASS_Image* shape = shapes; shape != nullptr; shape = shape->next) Blend(*image, *shape);
    return image;
}

}  // namespace platform
