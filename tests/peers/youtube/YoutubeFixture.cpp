#include "peers/youtube/YoutubeFixture.h"

#include <cinttypes>
#include <condition_variable>
#include <mutex>

#include "foundation/helpers/LocalYoutubeServer.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/net/FileServer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpMessage.h"
#include "support/Process.h"

namespace test {

using nlohmann::json;

struct YoutubeFixture::Gate {
    std::mutex lock;
    std::condition_variable changed;
    double share = 1;  // Guarded by `lock`, as is what follows.
    bool open = true;
};

YoutubeFixture::YoutubeFixture() : _serverPort(FreePort()), _clipPort(FreePort()), _gate(std::make_shared<Gate>()) {
    const auto clips = _folder / "clips";
    std::filesystem::create_directories(clips);
    Ffmpeg("-f lavfi -i testsrc2=s=640x360:r=10:d=90 -an -pix_fmt yuv420p -c:v libx264 -preset ultrafast",
           clips / "video360.mp4");
    Ffmpeg("-f lavfi -i testsrc2=s=426x240:r=10:d=90 -an -pix_fmt yuv420p -c:v libx264 -preset ultrafast",
           clips / "video240.mp4");
    Ffmpeg("-f lavfi -i sine=f=440:d=90 -vn -c:a aac", clips / "audio.m4a");
    Ffmpeg("-f lavfi -i color=red:s=64x64 -frames:v 1", clips / "account.png");
    WriteFile(clips / "caption.vtt", "WEBVTT\n\n00:00:00.000 --> 00:01:30.000\nA caption from the site\n");
}

YoutubeFixture::~YoutubeFixture() {
    Release();  // The server's threads end only once nothing holds them.
    _clips.reset();
}

void YoutubeFixture::HoldBeyond(double share) {
    const std::scoped_lock lock(_gate->lock);
    _gate->share = share;
    _gate->open = false;
}

void YoutubeFixture::Release() {
    {
        const std::scoped_lock lock(_gate->lock);
        _gate->open = true;
    }
    _gate->changed.notify_all();
}

json YoutubeFixture::Video(const std::string& id, const std::string& viewCount) {
    return {{"id", id},           {"title", "Video " + id},   {"thumbnails", json::array()},
            {"author", "Author"}, {"published", "1 day ago"}, {"view_count", viewCount},
            {"duration", "90"},   {"is_live", false}};
}

json YoutubeFixture::Videos(int first, int count) {
    json videos = json::array();
    for (int index = first; index < first + count; ++index) videos.push_back(Video(fmt::format("v{}", index)));
    return videos;
}

std::string YoutubeFixture::Clip(const std::string& file) const {
    return fmt::format("http://127.0.0.1:{}/{}", _clipPort, file);
}

json YoutubeFixture::PlayableInfo() const {
    const std::string clips = fmt::format("http://127.0.0.1:{}/", _clipPort);
    const auto picture = [&](const char* file, int width, int height, const char* label) {
        return json{{"url", clips + file}, {"mime_type", "video/mp4; codecs=\"avc1.4d401e\""},
                    {"quality", "medium"}, {"qualityLabel", label},
                    {"width", width},      {"height", std::to_string(height)}};
    };
    return {{"playability_status", {{"status", "OK"}, {"reason", ""}}},
            {"format_details",
             {picture("video360.mp4", 640, 360, "360p"),
              picture("video240.mp4", 426, 240, "240p"),
              {{"url", clips + "audio.m4a"}, {"mime_type", "audio/mp4; codecs=\"mp4a.40.2\""}, {"quality", "tiny"}},
              {{"url", clips + "caption.vtt?lang=en"},
               {"mime_type", "caption_tracks"},
               {"quality", "en"},
               {"qualityLabel", "English"}}}}};
}

void YoutubeFixture::Serve() {
    WriteFile(_folder / "replies.json", replies.dump());
    const auto serve = [root = _folder / "clips", gate = _gate](const platform::HttpServer::Request& request) {
        platform::HttpServer::Reply reply = platform::ServeFile(root, request);
        if (!reply.stream) return reply;
        // Where the bytes sent start, and how many the clip has: "bytes FIRST-LAST/SIZE" for a range.
        std::uint64_t offset = 0, size = reply.stream->length;
        if (const auto range = platform::FindHeader(reply.headers, "Content-Range")) {
            std::sscanf(range->c_str(), "bytes %" SCNu64 "-%*" SCNu64 "/%" SCNu64, &offset, &size);
        }
        reply.stream->read = [read = std::move(reply.stream->read), gate, offset,
                              size](std::span<char> buffer) mutable {
            std::unique_lock lock(gate->lock);
            const auto limit = [&] { return gate->open ? size : std::uint64_t(gate->share * double(size)); };
            gate->changed.wait(lock, [&] { return offset >= size || offset < limit(); });
            const std::size_t allowed =
                offset >= size ? buffer.size() : std::min<std::uint64_t>(buffer.size(), limit() - offset);
            lock.unlock();
            const std::size_t count = read(buffer.first(allowed));
            offset += count;
            return count;
        };
        return reply;
    };
    _clips = std::make_unique<platform::HttpServer>(serve, _clipPort);
}

void YoutubeFixture::Apply() {
    Serve();
    using namespace RidizuZO::PlayerPrefsSetting;
    SetYoutubeServerPort(_serverPort);
    SetYoutubeServerFixtures(_folder.Path().string());
}

std::vector<std::string> YoutubeFixture::Requests() const {
    platform::HttpClient client(std::chrono::seconds(10));
    using namespace RidizuZO;
    const auto reply = client.Send(
        {.url = LocalYoutubeServer::Address() + "fixtureRequests", .headers = {LocalYoutubeServer::SecretHeader()}});
    if (!reply.IsSuccess()) throw std::runtime_error("The YouTube server does not answer: " + reply.error);
    return json::parse(reply.body).get<std::vector<std::string>>();
}

std::vector<std::string> YoutubeFixture::RequestsOf(const std::string& command) const {
    std::vector<std::string> matching;
    for (std::string& request : Requests()) {
        const std::string path = request.substr(0, request.find('?'));
        if (path == command) matching.push_back(std::move(request));
    }
    return matching;
}

}  // namespace test
