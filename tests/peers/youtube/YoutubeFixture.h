#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"

namespace platform {
class HttpServer;
}

namespace test {

/// The canned replies that the local YouTube server answers from in place of the site, and a loopback server of
/// clips made by ffmpeg for the streams that they name. The replies are written by `Apply`, in the app's process,
/// which also points the app's settings at them; the clip server runs there too, since threads do not survive a fork.
class YoutubeFixture {
public:
    YoutubeFixture();
    ~YoutubeFixture();

    /// The reply file's object; see the server's fixture provider for its keys.
    nlohmann::json replies = nlohmann::json::object();

    /// A video entry of a list, with a title "Video {id}".
    static nlohmann::json Video(const std::string& id, const std::string& viewCount = "1,234 views");
    /// `count` videos "v{first}" on.
    static nlohmann::json Videos(int first, int count);

    /// The streams of one video: 320x180 and 160x90 pictures without sound, a sound track and an English caption, all
    /// on the clip server.
    nlohmann::json PlayableInfo() const;

    /// The address of a clip: "video360.mp4", "video240.mp4", "audio.m4a", "caption.vtt" or "account.png".
    std::string Clip(const std::string& file) const;

    /// In the app's process, before it starts: writes the replies, serves the clips and sets the settings.
    void Apply();
    /// Writes the replies and serves the clips, for whole programs that are given `Folder` as their
    /// "YoutubeServerFixtures" setting, each with a server port of its own.
    void Serve();

    /// In the app's process: every request that the server received so far, as sent.
    std::vector<std::string> Requests() const;
    /// Those whose path starts with this command, such as "/getHomeFeeds".
    std::vector<std::string> RequestsOf(const std::string& command) const;

    /// The clip server answers no byte past this share of each clip, as a server that is slow to answer a seek far
    /// ahead, until `Release`; what comes before is served at once. The clips need their index at the front.
    void HoldBeyond(double share);
    void Release();

    std::uint16_t ServerPort() const { return _serverPort; }
    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    TempFolder _folder;
    std::uint16_t _serverPort;
    std::uint16_t _clipPort;
    struct Gate;
    std::shared_ptr<Gate> _gate;
    std::unique_ptr<platform::HttpServer> _clips;
};

}  // namespace test
