#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/probe/MediaFile.h"

namespace platform {

/// Probes videos and grabs their frames on a few threads of its own. Probes go before frames, and the newest request
/// first, since that is what the user is looking at. Any thread may call.
class MediaTool {
public:
    struct Answer {
        std::string url;    ///< Exactly as it was given.
        std::string error;  ///< Empty on success.
        MediaInfo info;
        RgbImage frame;  ///< Empty for a probe.
    };

    /// A question under way. Letting go of it withdraws the question, even from the thread that is working on it.
    class Request {
    public:
        /// Null until the answer is there.
        const Answer* Poll() const { return _isAnswered ? &_answer : nullptr; }

    private:
        friend MediaTool;
        Answer _answer;  // The worker's until _isAnswered is set, and constant from then on.
        std::atomic<bool> _isAnswered = false;
    };
    using Ticket = std::shared_ptr<const Request>;

    static constexpr int Threads = 4;

    /// `patience` is how long one file may occupy a thread before its answer is an error.
    explicit MediaTool(std::chrono::milliseconds patience = std::chrono::seconds(30));

    /// Interrupts the work under way. Requests that are still waiting are never answered.
    ~MediaTool();

    [[nodiscard]] Ticket GetMediaDataAsync(std::string url);

    /// As MediaFile::Frame.
    [[nodiscard]] Ticket GetThumbnailAsync(std::string url, double position, ImageSize size);

    /// As `GetThumbnailAsync`, for a frame that someone waits for: it goes with the probes, ahead of the frames, and
    /// is not held back by a pause.
    [[nodiscard]] Ticket GetFrameNowAsync(std::string url, double position, ImageSize size);

    /// While paused, no frame request is begun. Probes, which cost little, go on.
    void SetFramesPaused(bool isPaused);

private:
    struct Task {
        std::string url;
        double position = 0;
        ImageSize frameSize;
        std::weak_ptr<Request> request;
    };

    Ticket Push(std::vector<Task>& stack, Task task);
    std::optional<Task> Pop();
    void Perform(const Task& task) const;

    const std::chrono::milliseconds _patience;
    std::atomic<bool> _isClosing = false;
    std::mutex _lock;  // Guards the two stacks and _areFramesPaused.
    std::condition_variable _wake;
    std::vector<Task> _probes;
    std::vector<Task> _frames;
    bool _areFramesPaused = false;
    std::vector<std::jthread> _threads;
};

}  // namespace platform
