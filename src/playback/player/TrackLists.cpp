/*
 * Holds the open file's tracks and turns a track's fields into the label shown for it. A list
 * gathered one track at a time stays apart from the list in force until a caller takes it and
 * passes it to `Replace`, which also raises a flag that `TakeChange` reads and lowers. Both lists
 * and the flag share one lock, and readers get copies.
 */
#include "playback/player/TrackLists.h"

#include "foundation/LogHelper.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

// "eng", "Main" and "aac" give "eng Main AAC". Without a language the text starts with a space,
// which `SubtitleLabel` counts on.
std::string Description(const Track& track) {
    const bool isNamed = !track.lang.empty() || !track.title.empty();
    return track.lang + " " + track.title + (isNamed ? " " : "") + strings::ToUpper(track.codec);
}

std::string AudioLabel(const Track& track) {
    std::string label = Description(track);
    if (track.demux_samplerate > 0) label += fmt::format(" {}kHz", track.demux_samplerate / 1000);
    if (track.demux_channel_count > 0) label += fmt::format(" {}Ch", track.demux_channel_count);
    if (track.demux_bitrate > 0) label += fmt::format(" {}kbps", track.demux_bitrate / 1000);
    return label;
}

std::string SubtitleLabel(const Track& track) {
    std::string label = Description(track) + (track.external ? "(external)" : "");
    if (!track.external || !track.external_filename.starts_with("http://")) return label;

    // The title is then the end of an address, which on a PC server holds a whole path.
    label = strings::ReplaceAll(strings::FormDecode(label), "<:>", "");
    // A path from the root is cut at its last slash, others at the last backslash: "
    // file?path=/home/film.srt SUBRIP(external)" becomes "film.srt SUBRIP(external)".
    const std::size_t separator = label.rfind(label.starts_with(" file?path=/") ? '/' : '\\');
    return separator == std::string::npos ? label : label.substr(separator + 1);
}

}  // namespace

void TrackLists::BeginIncoming() {
    const std::scoped_lock lock(_lock);
    _incoming.clear();
}

void TrackLists::AddIncoming(Track track) {
    const std::scoped_lock lock(_lock);
    _incoming.push_back(std::move(track));
}

std::vector<Track> TrackLists::TakeIncoming() {
    const std::scoped_lock lock(_lock);
    return std::exchange(_incoming, {});
}

void TrackLists::Replace(std::span<const Track> tracks) {
    // Runs along with the loop, so a video track and two audio tracks log 1, 1 and 2 as "len".
    std::map<std::string, int> counts;
    for (const Track& track : tracks) {
        LogHelper::Info(
            "LoadTracks {0}.track[{1}] info id: {2}, type: {1}, title: {3}, codec: {4}, is_Default: {5}, external: "
            "{6}, "
            "demux_channel_count: {7}, demux_samplerate: {8}, demux_bitrate: {9}, lang: {10}, len= {11}",
            &track - tracks.data(), track.type, track.id, track.title, track.codec, track.is_default ? "yes" : "no",
            track.external ? "yes" : "no", track.demux_channel_count, track.demux_samplerate, track.demux_bitrate,
            track.lang, ++counts[track.type]);
    }
    // Taken only after the logging, which would otherwise hold up other threads.
    const std::scoped_lock lock(_lock);
    _tracks.assign(tracks.begin(), tracks.end());
    _trackChanged = true;
}

void TrackLists::Clear() {
    const std::scoped_lock lock(_lock);
    _tracks.clear();
    // Lowered too, so a change in the closed file isn't taken for one in the next.
    _trackChanged = false;
}

bool TrackLists::TakeChange() {
    const std::scoped_lock lock(_lock);
    return std::exchange(_trackChanged, false);
}

std::vector<Track> TrackLists::OfType(std::string_view type) const {
    const std::scoped_lock lock(_lock);
    std::vector<Track> found;
    std::ranges::copy_if(_tracks, std::back_inserter(found), [&](const Track& track) { return track.type == type; });
    return found;
}

std::string TrackLists::LabelOf(const Track& track) const {
    const auto added = _addedLabels.find(track.external_filename);
    // The external check matters besides the lookup: the name given belongs to an added track, not
    // to one inside the file.
    if (track.external && added != _addedLabels.end()) return added->second;
    return track.type == "audio" ? AudioLabel(track) : SubtitleLabel(track);
}

}  // namespace RidizuZO
