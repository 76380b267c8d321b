#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/native/player/subtitles/SubtitleImage.h"

namespace platform {

/// Decodes a track of bitmap subtitles, which mpv would only draw into the video. It reads the file a second time, on
/// a thread of its own, a little ahead of playback. A file that it cannot read gives no subtitles. Any thread.
class BitmapReader {
public:
    static bool Reads(const Track& track);

    /// `video` is the frame for a track that names none.
    BitmapReader(const std::string& videoUrl, const Track& track, ImageSize video, double position);

    /// Follows playback. A jump, in either direction, is a seek.
    void SetPosition(double seconds);

    /// Null between cues.
    std::shared_ptr<const SubtitleImage> Current() const;

private:
    class Source;

    struct Cue {
        double start = 0;
        double end = 0;
        std::shared_ptr<const SubtitleImage> image;  // Null for a cue that only takes the last one away.
    };

    void Run(const std::function<std::unique_ptr<Source>()>& open, const std::stop_token& stop);
    void Add(Cue cue);
    void DropPast();

    mutable std::mutex _lock;  // Guards the next three.
    double _position;
    bool _mustSeek = true;
    std::deque<Cue> _cues;
    std::condition_variable_any _wake;
    std::jthread _thread;
};

}  // namespace platform
