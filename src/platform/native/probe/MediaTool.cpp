/*
 * Answers questions about video files on worker threads, opening a MediaFile for each. A public
 * call pushes a task on one of two stacks, a worker pops the newest, and Perform writes the answer
 * into the request that the caller's ticket keeps alive. Tasks hold their request weakly, so
 * dropping the ticket withdraws the question. One mutex guards the stacks and the pause, and the
 * condition variable wakes the workers.
 */
#include "platform/native/probe/MediaTool.h"

#include <exception>

#include "platform/native/player/mesh/ProjectionMesh.h"

namespace platform {
namespace {

/// The screen draws a file's own mesh only in place of a fisheye's dome, so such a file is a fisheye of its stereo
/// mode, whatever projection its metadata also names.
Layout MeshLayout(const spherical::MeshInfo& mesh, const std::optional<Layout>& declared) {
    switch (mesh.strereo3d_type) {
        case spherical::MeshInfo::TopBottom: return {Projection::Fisheye, Packing::TopBottom};
        case spherical::MeshInfo::LeftRight: return {Projection::Fisheye, Packing::SideBySide};
        default: return {Projection::Fisheye, declared ? declared->packing : Packing::Mono};
    }
}

}  // namespace

MediaTool::MediaTool(std::chrono::milliseconds patience) : _patience(patience) {
    for (int i = 0; i < Threads; ++i) {
        _threads.emplace_back([this] {
            while (const std::optional<Task> task = Pop()) Perform(*task);
        });
    }
}

MediaTool::~MediaTool() {
    // Without the lock a worker could check the flag, miss the notification and sleep on. The lock
    // is released when this body ends, before _threads is destroyed and joins the workers, which
    // need it to leave Pop.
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

MediaTool::Ticket MediaTool::GetFrameNowAsync(std::string url, double position, ImageSize size) {
    return Push(_probes, {.url = std::move(url), .position = position, .frameSize = size});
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
    // Without a probe the wait ends only if there is a frame and no pause, so the chosen stack is
    // never empty.
    std::vector<Task>& stack = _probes.empty() ? _frames : _probes;
    Task task = std::move(stack.back());
    stack.pop_back();
    return task;
}

void MediaTool::Perform(const Task& task) const {
    if (task.request.expired()) return;
    // The patience covers opening and decoding together.
    const auto deadline = std::chrono::steady_clock::now() + _patience;
    const auto shouldStop = [&] {
        return _isClosing || task.request.expired() || std::chrono::steady_clock::now() > deadline;
    };

    Answer answer{.url = task.url};
    try {
        MediaFile file(task.url, shouldStop);
        answer.info = file.Info();
        if (!task.frameSize.IsEmpty()) {
            answer.frame = file.Frame(task.position, task.frameSize);
        } else if (const auto mesh = spherical::GetGoogleVRMeshInfo(task.url)) {
            answer.info.declaredLayout = MeshLayout(*mesh, answer.info.declaredLayout);
        }
    } catch (const std::exception& failure) {
        answer.error = failure.what();
    }
    // Locking keeps the request alive while it is written. The flag is set last, since Poll lets
    // the caller read the answer as soon as it sees it.
    if (const std::shared_ptr<Request> request = task.request.lock()) {
        request->_answer = std::move(answer);
        request->_isAnswered = true;
    }
}

}  // namespace platform
