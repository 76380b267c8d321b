#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <ass/ass.h>

#include "platform/native/player/subtitles/SubtitleImage.h"

namespace platform {

/// Draws the text of subtitles with libass, in our own style. One thread at a time.
class TextPainter {
public:
    /// `fontConfig` names a fontconfig file; empty means the system's. Blocks while the fonts are listed.
    explicit TextPainter(const std::string& fontConfig);

    /// `events` has one cue on each line, with ASS markup. `backColor` is ARGB. Null when nothing would be seen.
    std::shared_ptr<const SubtitleImage> Paint(const std::string& events, ImageSize frame, std::uint32_t backColor);

private:
    std::unique_ptr<ASS_Library, decltype(&ass_library_done)> _library;
    std::unique_ptr<ASS_Renderer, decltype(&ass_renderer_done)> _renderer;
};

}  // namespace platform
