#include "platform/native/player/Mpv.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/native/smb/PlayerStreams.h"
#include "platform/native/smb/SmbStream.h"
#include "platform/net/PeerAddress.h"

namespace platform {
namespace {

constexpr std::pair<const char*, const char*> Options[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"load-auto-profiles", "no"},
    {"load-osd-console", "no"},
    {"load-stats-overlay", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"resume-playback", "no"},
    {"tls-verify", "yes"},

    {"vo", "libmpv"},
    {"keepaspect", "no"},
    {"osd-level", "0"},
    {"cover-art-auto", "no"},
    {"video-timing-offset", "0"},  // Drawing does not wait for a frame's time, so frames must not come early.

    {"sub-visibility", "no"},
    {"sub-auto", "exact"},

    {"ao", "alsa"},
    {"audio-fallback-to-null", "yes"},
    {"audio-channels", "stereo"},
    {"audio-buffer", "0.1"},
    {"gapless-audio", "no"},       // Each file opens the device anew, which is what tells the app.
    {"alsa-ignore-chmap", "yes"},  // Ambisonic channels are no loudspeakers, and must keep their order.
    {"alsa-buffer-time", "160000"},
    {"alsa-periods", "8"},
};

/// A value that mpv has allocated.
struct Node : mpv_node {
    Node() : mpv_node{} {}
    Node(const Node&) = delete;
    ~Node() { mpv_free_node_contents(this); }
};

/// Reads the members of a map; those that it lacks are empty.
class Members {
public:
    explicit Members(const mpv_node& map) : _list(map.format == MPV_FORMAT_NODE_MAP ? map.u.list : nullptr) {}

    std::string Text(std::string_view key) const {
        const mpv_node* node = Find(key, MPV_FORMAT_STRING);
        return node != nullptr ? node->u.string : "";
    }
    bool Flag(std::string_view key) const {
        const mpv_node* node = Find(key, MPV_FORMAT_FLAG);
        return node != nullptr && node->u.flag != 0;
    }
    int Number(std::string_view key, int otherwise = 0) const {
        const mpv_node* node = Find(key, MPV_FORMAT_INT64);
        return node != nullptr ? static_cast<int>(node->u.int64) : otherwise;
    }

private:
    const mpv_node* Find(std::string_view key, mpv_format format) const {
        for (int i = 0; _list != nullptr && i < _list->num; ++i) {
            if (_list->keys[i] == key && _list->values[i].format == format) return &_list->values[i];
        }
        return nullptr;
    }

    const mpv_node_list* _list;
};

template <class Value>
std::optional<Value> Get(mpv_handle* handle, const std::string& name, mpv_format format) {
    Value value{};
    return mpv_get_property(handle, name.c_str(), format, &value) >= 0 ? std::optional(value) : std::nullopt;
}

/// FFmpeg's frame threads each hold a picture of their own while they decode it, 12 MB for one of 3840 by 1920. Six
/// keep up with any film that a CPU decodes in time; mpv's own choice, a thread for each core and one more, held 230 MB
/// more on 15 cores while a 4K sphere played, and took no less CPU.
std::string DecoderThreads() {
    constexpr unsigned Enough = 6;
    return std::to_string(std::clamp(std::thread::hardware_concurrency(), 1U, Enough));
}

/// mpv's structures have no const, though it never writes to what it is given.
char* Borrow(const char* text) {
    return const_cast<char*>(text);
}

std::vector<const char*> Arguments(const std::vector<std::string>& words) {
    std::vector<const char*> arguments;
    for (const std::string& word : words) arguments.push_back(word.c_str());
    arguments.push_back(nullptr);
    return arguments;
}

mpv_node TextNode(const char* text) {
    return {.u = {.string = Borrow(text)}, .format = MPV_FORMAT_STRING};
}

/// SMB files are read through streams of our own, under a scheme that mpv does not claim for itself.
std::vector<std::string> WithStreamAddresses(std::vector<std::string> words) {
    for (std::string& word : words) word = smb::PlayerAddress(word);
    return words;
}

/// Whether FFmpeg takes `host` to be among those that the no_proxy pattern names: the whole host or a domain of it.
bool NamesHost(std::string_view pattern, std::string_view host) {
    if (pattern.starts_with('*')) pattern.remove_prefix(1);
    if (pattern.starts_with('.')) pattern.remove_prefix(1);
    if (pattern.empty() || pattern.size() > host.size() || !host.ends_with(pattern)) return false;
    return pattern.size() == host.size() || host[host.size() - pattern.size() - 1] == '.';
}

/// Whether a cast could name a host that no_proxy's `pattern` takes and that reaches this machine: a pattern of
/// digits is a domain of loopback addresses too ("0.1" takes 127.0.0.1), so only a whole address of another machine
/// is safe among them.
bool CouldNameThisMachine(std::string_view pattern) {
    std::string_view bare = pattern;
    if (bare.starts_with('*')) bare.remove_prefix(1);
    if (bare.starts_with('.')) bare.remove_prefix(1);
    if (bare.empty() || bare.find(':') != std::string_view::npos) return true;
    if (bare.find_first_not_of("0123456789.") == std::string_view::npos) {
        return bare != pattern || std::ranges::count(bare, '.') != 3 || peer::IsThisMachine(bare);
    }
    std::array<char, 256> name{};
    gethostname(name.data(), name.size() - 1);
    return peer::IsThisMachine(bare) || NamesHost(pattern, name.data()) || NamesHost(pattern, "localhost");
}

/// FFmpeg, which fetches what the player opens, goes straight to each host that "no_proxy" names, round the proxy
/// that it is given, and so round the relay that keeps a cast to other machines. The patterns that could take this
/// machine leave the list; those of other machines stay, so that a film of a server that the user keeps from a proxy
/// still comes straight. Only a variable that is there is replaced, which leaves the environment's table in place.
void KeepFfmpegToItsProxy() {
    const char* list = std::getenv("no_proxy");
    if (list == nullptr) return;
    std::string kept;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find_first_of(" ,"), rest.size());
        const std::string_view pattern = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (pattern.empty() || CouldNameThisMachine(pattern)) continue;
        if (!kept.empty()) kept += ',';
        kept += pattern;
    }
    if (kept != list) setenv("no_proxy", kept.c_str(), 1);
}

}  // namespace

Mpv::Mpv() : _handle((KeepFfmpegToItsProxy(), mpv_create()), mpv_terminate_destroy) {
    if (!_handle) throw std::runtime_error("libmpv could not be created");
    // A build of mpv without scripting lacks some of these, and needs none of them.
    for (const auto& [name, value] : Options) mpv_set_option_string(Handle(), name, value);
    mpv_set_option_string(Handle(), "vd-lavc-threads", DecoderThreads().c_str());
    if (const int error = mpv_initialize(Handle()); error < 0) {
        throw std::runtime_error(fmt::format("libmpv did not start: {}", mpv_error_string(error)));
    }
    smb::RegisterPlayerStreams(Handle());
}

bool Mpv::Set(const std::string& name, const std::string& value) {
    return mpv_set_property_string(Handle(), name.c_str(), value.c_str()) >= 0;
}

std::optional<std::string> Mpv::GetString(const std::string& name) const {
    const std::unique_ptr<char, decltype(&mpv_free)> text(mpv_get_property_string(Handle(), name.c_str()), mpv_free);
    return text ? std::optional<std::string>(text.get()) : std::nullopt;
}

std::optional<std::int64_t> Mpv::GetInt(const std::string& name) const {
    return Get<std::int64_t>(Handle(), name, MPV_FORMAT_INT64);
}

std::optional<double> Mpv::GetDouble(const std::string& name) const {
    return Get<double>(Handle(), name, MPV_FORMAT_DOUBLE);
}

std::vector<Track> Mpv::GetTracks() const {
    Node list;
    if (mpv_get_property(Handle(), "track-list", MPV_FORMAT_NODE, &list) < 0) return {};
    std::vector<Track> tracks;
    for (const mpv_node& entry : std::span(list.u.list->values, list.u.list->num)) {
        const Members track(entry);
        tracks.push_back({.id = track.Number("id"),
                          .type = track.Text("type"),
                          .is_default = track.Flag("default"),
                          .title = track.Text("title"),
                          .lang = track.Text("lang"),
                          .codec = track.Text("codec"),
                          .external = track.Flag("external"),
                          .external_filename = track.Text("external-filename"),
                          .demux_channel_count = track.Number("demux-channel-count"),
                          .demux_samplerate = track.Number("demux-samplerate"),
                          .demux_bitrate = track.Number("demux-bitrate"),
                          .streamIndex = track.Number("ff-index", -1),
                          .rotation = track.Number("demux-rotation")});
    }
    return tracks;
}

void Mpv::Command(const std::vector<std::string>& words) {
    mpv_command_async(Handle(), 0, Arguments(WithStreamAddresses(words)).data());
}

bool Mpv::CommandAndWait(const std::vector<std::string>& words) {
    return mpv_command(Handle(), Arguments(WithStreamAddresses(words)).data()) >= 0;
}

std::optional<std::int64_t> Mpv::LoadFile(const std::string& url, const std::map<std::string, std::string>& options) {
    std::string optionList;
    for (const auto& [name, value] : options) {
        optionList += fmt::format("{}{}={}", optionList.empty() ? "" : ",", name, value);
    }
    // By name, since the places of loadfile's arguments differ between versions.
    std::array keys{Borrow("name"), Borrow("url"), Borrow("options")};
    const std::string address = smb::PlayerAddress(url);
    std::array values{TextNode("loadfile"), TextNode(address.c_str()), TextNode(optionList.c_str())};
    mpv_node_list arguments{.num = keys.size(), .values = values.data(), .keys = keys.data()};
    mpv_node command{.u = {.list = &arguments}, .format = MPV_FORMAT_NODE_MAP};

    Node result;
    if (mpv_command_node(Handle(), &command, &result) < 0) return std::nullopt;
    return Members(result).Number("playlist_entry_id");
}

}  // namespace platform
