#include "platform/native/probe/MediaTool.h"

#include <exception>

namespace platform {

MediaTool::MediaTool(std::chrono::milliseconds patience) : _patience(patience) {
    for (int i = 0; i < Threads; ++i) {
        _threads.emplace_back([this] {
            while (const std::optional<Task> task = Pop()) Perform(*task);
        });
    }
}

MediaTool::~MediaTool() {
    const std::scoped_lock guard(_lock);
    _isClosing = true;
    _wake.notify_all();
}

MediaTool::Ticket MediaTool::GetMediaDataAsync(std::string url) {
    return Push(_probes, {.url = std::move(url)});
}

MediaTool::Ticket MediaTool::GetThumbnailAsync(std::string url, double position, ImageSize size) {
    return Push(_frames, {.url = std::move(url), .position = position, .frameSize = size});
}

void MediaTool::SetFramesPaused(bool isPaused) {
    const std::scoped_lock guard(_lock);
    _areFramesPaused = isPaused;
    _wake.notify_all();
}

MediaTool::Ticket MediaTool::Push(std::vector<Task>& stack, Task task) {
    auto request = std::make_shared<Request>();
    task.request = request;
    const std::scoped_lock guard(_lock);
    stack.push_back(std::move(task));
    _wake.notify_one();
    return request;
}

std::optional<MediaTool::Task> MediaTool::Pop() {
    std::unique_lock guard(_lock);
    _wake.wait(guard, [this] { return _isClosing || !_probes.empty() || (!_frames.empty() && !_areFramesPaused); });
    if (_isClosing) return std::nullopt;
    std::vector<Task>& stack = _probes.empty() ? _frames : _probes;
    Task task = std::move(stack.back());
    stack.pop_back();
    return task;
}

void MediaTool::Perform(const Task& task) const {
    if (task.request.expired()) return;
    const auto deadline = std::chrono::steady_clock::now() + _patience;
    const auto shouldStop = [&] {
        return _isClosing || task.request.expired() || std::chrono::steady_clock::now() > deadline;
    };

    Answer answer{.url = task.url};
    try {
        MediaFile file(task.url, shouldStop);
        answer.info = file.Info();
        if (!task.frameSize.IsEmpty()) answer.frame = file.Frame(task.position, task.frameSize);
    } catch (const std::exception& failure) {
        answer.error = failure.what();
    }
    if (const std::shared_ptr<Request> request = task.request.lock()) {
        request->_answer = std::move(answer);
        request->_isAnswered = true;
    }
}

}  // namespace platform
