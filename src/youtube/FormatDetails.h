#pragma once

#include <optional>
#include <string>

namespace RidizuZO {

/// One stream of a YouTube video, as the local YouTube server describes it.
struct FormatDetails {
    std::string Url;
    std::string MimeType;  ///< Starts with "video", "audio" or "caption_tracks".
    std::string Quality;
    std::string QualityLabel;  ///< Such as "1080p".
    std::optional<int> Fps;
    std::optional<int> Bitrate;
    std::optional<int> AverageBitrate;
    std::optional<int> Width;
    std::optional<int> Height;
};

}  // namespace RidizuZO
