#include "platform/native/player/subtitles/Utf16Files.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/core/Utf8.h"
#include "platform/native/player/Mpv.h"

namespace platform {
namespace {

/// Absent for a file that does not start with a UTF-16 byte order mark.
std::optional<std::string> ReadUtf16(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const int first = file.get();
    const int second = file.get();
    const bool isBigEndian = first == 0xFE && second == 0xFF;
    if (!isBigEndian && !(first == 0xFF && second == 0xFE)) return std::nullopt;

    constexpr std::size_t MaxLength = 8 << 20;
    std::u16string text;
    for (std::array<char, 2> pair; text.size() < MaxLength && file.read(pair.data(), 2);) {
        if (isBigEndian) std::swap(pair[0], pair[1]);
        text += static_cast<char16_t>(static_cast<std::uint8_t>(pair[0]) | static_cast<std::uint8_t>(pair[1]) << 8);
    }
    return utf8::FromUtf16(text);
}

}  // namespace

void ReplaceUtf16Subtitles(Mpv& mpv) {
    std::vector<Track> tracks = mpv.GetTracks();
    std::erase_if(tracks, [](const Track& track) { return track.type != "sub" || !track.external; });

    // An added track gets the highest id, so those after the first one that is replaced are added anew as well.
    const auto first =
        std::ranges::find_if(tracks, [](const Track& track) { return ReadUtf16(track.external_filename).has_value(); });
    const std::span affected(first, tracks.end());
    for (const Track& track : affected) mpv.CommandAndWait({"sub-remove", std::to_string(track.id)});

    std::string_view lastFile;
    for (const Track& track : affected) {
        if (std::exchange(lastFile, track.external_filename) == track.external_filename) continue;
        const auto text = ReadUtf16(track.external_filename);
        mpv.CommandAndWait(
            {"sub-add", text ? "memory://" + *text : track.external_filename, "auto", track.title, track.lang});
    }
}

}  // namespace platform
