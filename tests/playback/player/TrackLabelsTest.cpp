/*
 * Builds tracks by hand and compares the labels that TrackLists makes of them, without starting a
 * player. A label comes from the track's own fields, from the path in a server's address, or from
 * a name given for that address beforehand.
 */
#include <gtest/gtest.h>

#include "playback/player/TrackLists.h"

namespace RidizuZO {
namespace {

using platform::Track;

Track Audio(std::string lang, std::string title) {
    return {.id = 1,
            .type = "audio",
            .title = std::move(title),
            .lang = std::move(lang),
            .codec = "aac",
            .demux_channel_count = 2,
            .demux_samplerate = 48000,
            .demux_bitrate = 128000};
}

Track ExternalSubtitle(std::string title, std::string address) {
    return {.id = 2,
            .type = "sub",
            .title = std::move(title),
            .codec = "subrip",
            .external = true,
            .external_filename = std::move(address)};
}

TEST(TrackLabels, NameEachTrackByWhatTheFileAndItsSourceSay) {
    const std::string server = "http://192.168.1.5:8018/file?path=";
    struct Case {
        Track track;
        std::string label;
    };
    // Language and title are joined by a space if either is there, and the codec follows after
    // another: ger without a title gives two spaces, a track with neither gives one. Details
    // without a value are left out, as for OPUS. In the addresses %2F is a slash and %5C a
    // backslash, and either may end a folder's name.
    const std::vector<Case> cases{
        {Audio("", ""), " AAC 48kHz 2Ch 128kbps"},
        {Audio("eng", "Stereo"), "eng Stereo AAC 48kHz 2Ch 128kbps"},
        {{.id = 1, .type = "audio", .codec = "opus"}, " OPUS"},
        {{.id = 1, .type = "sub", .lang = "ger", .codec = "ass"}, "ger  ASS"},
        {ExternalSubtitle("movie.srt", "/home/u/movie.srt"), " movie.srt SUBRIP(external)"},
        // A subtitle from a PC server is named by the end of its path, whichever way that is written.
        {ExternalSubtitle("file?path=%2Fhome%2Fu%2Fmovie.srt", server + "%2Fhome%2Fu%2Fmovie.srt"),
         "movie.srt SUBRIP(external)"},
        {ExternalSubtitle("file?path=C:%5CVideos%5Cmovie.srt", server + "C:%5CVideos%5Cmovie.srt"),
         "movie.srt SUBRIP(external)"},
        {ExternalSubtitle("file?path=%2Fa<:>b%2Fc.srt", server + "%2Fab%2Fc.srt"), "c.srt SUBRIP(external)"},
    };
    const TrackLists tracks;
    for (const auto& [track, label] : cases) EXPECT_EQ(tracks.LabelOf(track), label) << track.title;
}

TEST(TrackLabels, AStreamThatWasAddedKeepsItsFirstName) {
    const std::string address = "https://captions.example/v?lang=de&fmt=vtt";
    TrackLists tracks;
    // The second name for the same address changes nothing. A name given this way is the whole
    // label, without title, codec or the external mark.
    tracks.NameAddedTrack(address, "Deutsch");
    tracks.NameAddedTrack(address, "German");
    EXPECT_EQ(tracks.LabelOf(ExternalSubtitle("v", address)), "Deutsch");
    EXPECT_EQ(tracks.LabelOf({.id = 3, .type = "audio", .codec = "opus", .external_filename = address}), " OPUS")
        << "a track of the file itself keeps its own name";
}

}  // namespace
}  // namespace RidizuZO
