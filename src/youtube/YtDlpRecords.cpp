/*
 * Converts records to and from JSON through the from_json and to_json hooks of nlohmann/json. Each
 * from_json names its members with READ, and the member's type selects the Read overload. These
 * all look the key up with Find, so a missing key or a null leaves the member as it was, and a
 * value of the wrong kind costs that member alone, not the whole record.
 */
#include "youtube/YtDlpRecords.h"

#include <nlohmann/json.hpp>

namespace RidizuZO::YtDlp {
namespace {

using Json = nlohmann::json;

// The pointer refers into json and is good only while that value lives. Anything but an object
// counts as having no members, so reading from it changes nothing and does not throw.
const Json* Find(const Json& json, const char* key) {
    if (!json.is_object()) return nullptr;
    const auto found = json.find(key);
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

/// A text, whatever the tool wrote: a number or a flag is kept in its JSON form.
std::string AsText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void Read(const Json& json, const char* key, std::string& field) {
    if (const Json* value = Find(json, key)) field = AsText(*value);
}

// Adds to what the map already holds. A null inside is kept as the text "null", since only the
// outer value passes through Find.
void Read(const Json& json, const char* key, std::map<std::string, std::string>& field) {
    const Json* value = Find(json, key);
    if (!value || !value->is_object()) return;
    for (const auto& [name, entry] : value->items()) field[name] = AsText(entry);
}

/// Anything else in the form that it has; a value of another kind is left out, as a missing one is.
template <class T>
void Read(const Json& json, const char* key, T& field) {
    const Json* value = Find(json, key);
    if (!value) return;
    try {
        T read{};
        value->get_to(read);
        field = std::move(read);
    } catch (const Json::exception&) {
        // A mismatch resets the field, while a missing key leaves it alone; the two differ when
        // the member has a default of its own.
        field = T{};
    }
}

// Chosen over the plain T overload because it is more specialised. An optional text comes here and
// not to AsText, so a number in its place gives none.
template <class T>
void Read(const Json& json, const char* key, std::optional<T>& field) {
    T read{};
    const Json* value = Find(json, key);
    if (!value) return;
    try {
        value->get_to(read);
        field = std::move(read);
    } catch (const Json::exception&) {
        field.reset();
    }
}

// Numbers inside the entries are kept as text; the general overload would throw on the first one
// and clear the whole list. An entry that is not an object still adds an empty map.
void Read(const Json& json, const char* key, std::vector<std::map<std::string, std::string>>& field) {
    const Json* value = Find(json, key);
    if (!value || !value->is_array()) return;
    for (const Json& entry : *value) {
        std::map<std::string, std::string> texts;
        if (entry.is_object())
            for (const auto& [name, item] : entry.items()) texts[name] = AsText(item);
        field.push_back(std::move(texts));
    }
}

// One name serves as key and member: READ(width) is Read(json, "width", record.width). Renaming a
// member therefore changes the key that is looked up, and the field then stays unset without an
// error.
#define READ(field) Read(json, #field, record.field)

}  // namespace

void from_json(const Json& json, Thumbnail& record) {
    READ(url);
    READ(preference);
    READ(id);
    READ(width);
    READ(height);
    READ(resolution);
}

void from_json(const Json& json, AutoCaption& record) {
    READ(ext);
    READ(url);
    READ(name);
}

void from_json(const Json& json, Chapter& record) {
    READ(start_time);
    READ(title);
    READ(end_time);
}

void from_json(const Json& json, Format& record) {
    READ(format_id);
    READ(format_note);
    READ(ext);
    READ(protocol);
    READ(acodec);
    READ(vcodec);
    READ(url);
    READ(width);
    READ(height);
    READ(fps);
    READ(rows);
    READ(columns);
    READ(resolution);
    READ(aspect_ratio);
    READ(audio_ext);
    READ(video_ext);
    READ(format);
}

void from_json(const Json& json, RequestedFormat& record) {
    READ(asr);
    READ(filesize);
    READ(format_id);
    READ(format_note);
    READ(source_preference);
    READ(fps);
    READ(height);
    READ(quality);
    READ(tbr);
    READ(url);
    READ(width);
    READ(language);
    READ(language_preference);
    READ(ext);
    READ(vcodec);
    READ(acodec);
    READ(dynamic_range);
    READ(vbr);
    READ(protocol);
    READ(fragments);
    READ(container);
    READ(resolution);
    READ(aspect_ratio);
    READ(http_headers);
    READ(video_ext);
    READ(audio_ext);
    READ(format);
}

// The order of the lines is free, as each looks up its own key. Nested records handle their own
// mismatches, so one bad value inside does not empty the list around them.
void from_json(const Json& json, YoutubeVideoInfo& record) {
    READ(id);
    READ(title);
    READ(formats);
    READ(thumbnails);
    READ(thumbnail);
    READ(description);
    READ(uploader);
    READ(uploader_id);
    READ(uploader_url);
    READ(channel_id);
    READ(channel_url);
    READ(duration);
    READ(view_count);
    READ(average_rating);
    READ(age_limit);
    READ(webpage_url);
    READ(categories);
    READ(tags);
    READ(playable_in_embed);
    READ(live_status);
    READ(release_timestamp);
    READ(automatic_captions);
    READ(subtitles);
    READ(comment_count);
    READ(chapters);
    READ(like_count);
    READ(channel);
    READ(channel_follower_count);
    READ(upload_date);
    READ(availability);
    READ(original_url);
    READ(webpage_url_basename);
    READ(webpage_url_domain);
    READ(extractor);
    READ(extractor_key);
    READ(playlist);
    READ(playlist_index);
    READ(display_id);
    READ(fulltitle);
    READ(duration_string);
    READ(is_live);
    READ(was_live);
    READ(requested_formats);
    READ(format);
    READ(format_id);
    READ(ext);
    READ(protocol);
    READ(language);
    READ(filesize_approx);
    READ(tbr);
    READ(width);
    READ(height);
    READ(resolution);
    READ(fps);
    READ(dynamic_range);
    READ(vcodec);
    READ(vbr);
    READ(stretched_ratio);
    READ(aspect_ratio);
    READ(acodec);
    READ(abr);
    READ(asr);
    READ(audio_channels);
    READ(epoch);
    READ(_type);
    READ(_version);
    READ(vr_type);
}

// A null in place of an object leaves the record as it was, so a null in a list of these becomes a
// default entry.
void from_json(const Json& json, YoutubeItemEntry& record) {
    READ(_type);
    READ(ie_key);
    READ(id);
    READ(url);
    READ(title);
    READ(description);
    READ(duration);
    READ(channel_id);
    READ(channel);
    READ(channel_url);
    READ(thumbnails);
    READ(timestamp);
    READ(release_timestamp);
    READ(availability);
    READ(view_count);
}

void from_json(const Json& json, YoutubePlaylistInfo& record) {
    READ(id);
    READ(title);
    READ(availability);
    READ(channel_follower_count);
    READ(description);
    READ(tags);
    READ(thumbnails);
    READ(modified_date);
    READ(view_count);
    READ(playlist_count);
    READ(uploader);
    READ(uploader_id);
    READ(uploader_url);
    READ(channel);
    READ(channel_id);
    READ(channel_url);
    READ(_type);
    READ(entries);
    READ(extractor_key);
    READ(extractor);
    READ(webpage_url);
    READ(original_url);
    READ(webpage_url_basename);
    READ(webpage_url_domain);
    READ(requested_entries);
    READ(epoch);
    READ(_version);
}

void to_json(Json& json, const YoutubeQuery& query) {
    // An unset property or option is still sent, as a null, so a query with only a url has three
    // keys.
    json = {{"url", query.url}, {"property", nullptr}, {"options", nullptr}};
    if (query.property) json["property"] = *query.property;
    if (query.options) json["options"] = *query.options;
}

}  // namespace RidizuZO::YtDlp
