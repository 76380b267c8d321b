#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// The video-information tool's replies in their JSON form: the information dictionary of a video, and that of a
/// playlist, a channel or a search, whose entries are flat. Field names are the JSON keys; a missing key leaves a text
/// empty and an optional absent. Any thread.
namespace RidizuZO::YtDlp {

/// What is asked: the address, and for a list the 1-based numbers of its first and last entry.
struct YoutubeQuery {
    std::string url;
    std::optional<std::string> property;
    std::optional<std::map<std::string, int>> options;  ///< "playliststart", "playlistend"
};

struct Thumbnail {
    std::string url;
    std::optional<int> preference;
    std::string id;
    std::optional<int> width;
    std::optional<int> height;
    std::string resolution;
};

struct AutoCaption {
    std::string ext;
    std::string url;
    std::string name;
};

struct Chapter {
    std::optional<double> start_time;
    std::string title;
    std::optional<double> end_time;
};

struct Format {
    std::string format_id, format_note, ext, protocol, acodec, vcodec, url;
    std::optional<int> width, height;
    std::optional<double> fps;
    std::optional<int> rows, columns;
    std::string resolution;
    std::optional<double> aspect_ratio;
    std::string audio_ext, video_ext, format;
};

struct RequestedFormat {
    std::optional<double> asr;
    std::optional<std::int64_t> filesize;
    std::string format_id, format_note;
    std::optional<int> source_preference;
    std::optional<double> fps;
    std::optional<int> height;
    std::optional<double> quality;
    std::optional<double> tbr;
    std::string url;
    std::optional<int> width;
    std::string language;
    std::optional<int> language_preference;
    std::string ext, vcodec, acodec, dynamic_range;
    std::optional<double> vbr;
    std::string protocol;
    std::vector<std::map<std::string, std::string>> fragments;
    std::string container, resolution;
    std::optional<double> aspect_ratio;
    std::map<std::string, std::string> http_headers;
    std::string video_ext, audio_ext, format;
};

struct YoutubeVideoInfo {
    std::string id, title;
    std::vector<Format> formats;
    std::vector<Thumbnail> thumbnails;
    std::string thumbnail, description, uploader, uploader_id, uploader_url, channel_id, channel_url;
    std::optional<double> duration;
    std::optional<std::int64_t> view_count;
    std::optional<double> average_rating;
    std::optional<int> age_limit;
    std::string webpage_url;
    std::vector<std::string> categories, tags;
    std::optional<bool> playable_in_embed;
    std::string live_status;
    std::optional<std::int64_t> release_timestamp;
    std::map<std::string, std::vector<AutoCaption>> automatic_captions, subtitles;
    std::optional<std::int64_t> comment_count;
    std::vector<Chapter> chapters;
    std::optional<std::int64_t> like_count;
    std::string channel;
    std::optional<std::int64_t> channel_follower_count;
    std::string upload_date, availability, original_url, webpage_url_basename, webpage_url_domain, extractor,
        extractor_key, playlist;
    std::optional<int> playlist_index;
    std::string display_id, fulltitle, duration_string;
    std::optional<bool> is_live, was_live;
    std::vector<RequestedFormat> requested_formats;
    std::string format, format_id, ext, protocol, language;
    std::optional<std::int64_t> filesize_approx;
    std::optional<double> tbr;
    std::optional<int> width, height;
    std::string resolution;
    std::optional<double> fps;
    std::string dynamic_range, vcodec;
    std::optional<double> vbr, stretched_ratio, aspect_ratio;
    std::string acodec;
    std::optional<double> abr;
    std::optional<std::int64_t> asr;
    std::optional<int> audio_channels;
    std::optional<std::int64_t> epoch;
    std::string _type;
    std::map<std::string, std::string> _version;
    std::optional<int> vr_type;
};

/// One entry of a playlist, a channel or a search.
struct YoutubeItemEntry {
    std::string _type, ie_key, id, url, title, description;
    std::optional<std::int64_t> duration;
    std::string channel_id, channel, channel_url;
    std::vector<Thumbnail> thumbnails;
    std::string timestamp, release_timestamp, availability;
    std::optional<std::int64_t> view_count;
};

struct YoutubePlaylistInfo {
    std::string id, title, availability;
    std::optional<std::int64_t> channel_follower_count;
    std::string description;
    std::vector<std::string> tags;
    std::vector<Thumbnail> thumbnails;
    std::string modified_date;
    std::optional<std::int64_t> view_count, playlist_count;
    std::string uploader, uploader_id, uploader_url, channel, channel_id, channel_url, _type;
    std::vector<YoutubeItemEntry> entries;
    std::string extractor_key, extractor, webpage_url, original_url, webpage_url_basename, webpage_url_domain;
    std::vector<int> requested_entries;
    std::optional<std::int64_t> epoch;
    std::map<std::string, std::string> _version;
};

void from_json(const nlohmann::json& json, Thumbnail& record);
void from_json(const nlohmann::json& json, AutoCaption& record);
void from_json(const nlohmann::json& json, Chapter& record);
void from_json(const nlohmann::json& json, Format& record);
void from_json(const nlohmann::json& json, RequestedFormat& record);
void from_json(const nlohmann::json& json, YoutubeVideoInfo& record);
void from_json(const nlohmann::json& json, YoutubeItemEntry& record);
void from_json(const nlohmann::json& json, YoutubePlaylistInfo& record);
void to_json(nlohmann::json& json, const YoutubeQuery& query);

}  // namespace RidizuZO::YtDlp
