#include "platform/native/player/sound/Ambisonics.h"

#include <algorithm>
#include <cstring>

#include "platform/native/player/Ffmpeg.h"

namespace platform {
namespace {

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
    return IsWholeField(channels - 2);
}

std::set<std::int64_t> FindAmbisonicTracks(const std::string& url, std::span<const Track> tracks,
                                           const std::function<bool()>& isCancelled) {
    const auto isCandidate = [](const Track& track) {
        const bool codecCanCarryIt = track.codec == "aac" || track.codec == "opus" || track.codec.starts_with("pcm");
        return codecCanCarryIt && !track.external && CanBeAmbisonic(track.demux_channel_count);
    };
    if (std::ranges::none_of(tracks, isCandidate)) return {};
    const ffmpeg::Input input = ffmpeg::OpenInput(url, isCancelled);
    if (!input) return {};

    std::set<std::int64_t> ids;
    for (const Track& track : tracks) {
        const auto index = static_cast<unsigned>(track.streamIndex);
        if (isCandidate(track) && index < input->nb_streams && IsMarkedAmbisonic(*input->streams[index]->codecpar)) {
            ids.insert(track.id);
        }
    }
    return ids;
}

}  // namespace platform
