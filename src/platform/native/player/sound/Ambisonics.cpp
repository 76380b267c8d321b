/*
 * Picks out the audio tracks that hold an ambisonic sound field, first by codec and channel count
 * and then, only if some track fits, by what the opened file says about each stream.
 */
#include "platform/native/player/sound/Ambisonics.h"

#include <algorithm>

#include "platform/native/player/Ffmpeg.h"

namespace platform {
namespace {

// A full field of order n has (n + 1) squared channels; these are orders 1 to 3.
bool IsWholeField(int channels) {
    return channels == 4 || channels == 9 || channels == 16;
}

bool IsMarkedAmbisonic(const AVCodecParameters& stream) {
    if (stream.ch_layout.order == AV_CHANNEL_ORDER_AMBISONIC) return true;

    // Opus says so in its own header, which only a decoder would read.
    constexpr int MappingFamilyOffset = 18;
    constexpr int AmbisonicFamily = 2;
    return stream.codec_id == AV_CODEC_ID_OPUS && stream.extradata_size > MappingFamilyOffset &&
           stream.extradata[MappingFamilyOffset] == AmbisonicFamily;
}

}  // namespace

bool CanBeAmbisonic(int channels) {
    return IsWholeField(channels) || HasHeadLockedPair(channels);
}

bool HasHeadLockedPair(int channels) {
    // True for 6, 11 and 18, none of which is itself a whole field, so the two cases cannot be
    // confused.
    return IsWholeField(channels - 2);
}

std::vector<Track> FindAmbisonicTracks(const std::string& url, std::span<const Track> tracks,
                                       const std::function<bool()>& isCancelled) {
    const auto isCandidate = [](const Track& track) {
        const bool codecCanCarryIt = track.codec == "aac" || track.codec == "opus" || track.codec.starts_with("pcm");
        return codecCanCarryIt && !track.external && CanBeAmbisonic(track.demux_channel_count);
    };
    if (std::ranges::none_of(tracks, isCandidate)) return {};
    const ffmpeg::Input input = ffmpeg::OpenInput(url, isCancelled);
    if (!input) return {};

    std::vector<Track> found;
    for (const Track& track : tracks) {
        // A negative index would turn into a huge one here and fail the range check below.
        const auto index = static_cast<unsigned>(track.streamIndex);
        if (isCandidate(track) && index < input->nb_streams && IsMarkedAmbisonic(*input->streams[index]->codecpar)) {
            found.push_back(track);
        }
    }
    return found;
}

// The decoder hands out the original channels as 0, 2, 1, 5, 3, 4. Taking places 0, 2, 1, 4, 5, 3
// of that restores 0 to 5.
std::string AmbisonicFilters(const Track& track) {
    // libopus takes six channels for 5.1, and sorts them as it would loudspeakers.
    return track.codec == "opus" && track.demux_channel_count == 6 ? "lavfi=[channelmap=0|2|1|4|5|3:5.1]" : "";
}

}  // namespace platform
