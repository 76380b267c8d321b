/*
 * Runs the slow automation commands as routines on the main thread and answers each through its
 * callback. A command opens a film if it needs one, then hands a routine to Restart, which keeps
 * one slot per kind of command. The playback routines share WaitForPlayback and IsPlaying, and
 * answer in the form that PlayCallbackInfo builds. The player is shared too, so tests of different
 * kinds act on the same film although their slots are separate.
 */
#include "telemetry/automation/UIAutomationManager.h"

#include <nlohmann/json.hpp>

#include "browser/ScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "telemetry/automation/UIAutoBehavior.h"
#include "telemetry/automation/UIAutoSearch.h"

namespace RidizuZO {
namespace {

using Json = UIAutomationManager::Json;
using Reply = UIAutomationManager::Reply;

constexpr double ScrollSeconds = 2;
constexpr double StartPatience = 20;
constexpr double PlaySeconds = 2;
constexpr double LongestMeasurement = 30;

// The order matters: the value is sent as the number "resultCode" and also picks the message in
// PlayCallbackInfo.
enum class Outcome { Success, NotFound, NotPlaying };

Json PlayCallbackInfo(const std::string& path, Outcome outcome, int expectedRate = 0, double actualRate = 0) {
    constexpr std::array Messages{"Video play success", "Video info not find", "Video can not play"};
    return {{"result",
             {{"path", path},
              {"success", outcome == Outcome::Success},
              {"resultCode", outcome},
              {"resultMsg", Messages[static_cast<size_t>(outcome)]},
              {"expectFramerate", expectedRate},
              {"actualFramerate", actualRate}}}};
}

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

/// The frame texture outlives every film, so only the position shows that this one really plays.
bool IsPlaying(const std::string& path) {
    const MediaPtr& media = Player().CurrentMediaFileInfo();
    return media && media->PathOrUrl == path && Player().CurrentPosition() != 0;
}

// Checks twice a second and gives up after about 20 seconds. It doesn't tell which of the two
// ended it, so callers ask IsPlaying again. The path is taken by value because a reference could
// dangle once the routine is suspended.
Routine WaitForPlayback(std::string path) {
    const double deadline = Clock::Now() + StartPatience;
    do co_await Delay(0.5);
    while (!IsPlaying(path) && Clock::Now() <= deadline);
}

Routine LookForTile(std::string name, Reply reply) {
    // Gives a scroll that was just requested time to settle before the tiles are read.
    co_await Delay(ScrollSeconds);
    const bool showsDevices = ScrollViewManager::Singleton()->CurScrollViewType() == ScrollViewType::NetworkDevices;
    const auto kind = showsDevices ? UIAutoSearch::TileKind::Device : UIAutoSearch::TileKind::File;
    reply({{"result", UIAutoSearch::FindTile(kind, name) ? "True" : "False"}, {"name", name}});
}

Routine CheckThatItPlays(std::string path, Reply reply) {
    co_await WaitForPlayback(path);
    if (!IsPlaying(path)) co_return reply(PlayCallbackInfo(path, Outcome::NotPlaying));

    LogHelper::Info("VideoPlayerCtrl.Singleton.Duration : {}", Player().Duration());
    // With a second between passes, this logs the position at about 0 and 1 seconds, then ends.
    for (const double start = Clock::Now(); Clock::Now() - start < PlaySeconds;) {
        LogHelper::Info("VideoPlayerCtrl.Singleton.CurrentPosition : {}", Player().CurrentPosition());
        co_await Delay(1);
    }
    Player().PlayPause();
    reply(PlayCallbackInfo(path, Outcome::Success));
}

Routine MeasureFrameRate(std::string path, Reply reply) {
    // Set before the wait, so a slow start eats into the measurement: after 18 seconds of waiting,
    // about 12 remain.
    const double deadline = Clock::Now() + LongestMeasurement;
    co_await WaitForPlayback(path);
    if (!IsPlaying(path)) co_return reply(PlayCallbackInfo(path, Outcome::NotPlaying));

    VideoTextureManager::Singleton()->SetFrameLock(true);
    double sum = 0;
    int samples = 0;
    // Ends just short of the film's end, or at the deadline, whichever comes first.
    for (; Player().CurrentPosition() < static_cast<double>(Player().Duration() - 1) && Clock::Now() < deadline;
         ++samples) {
        sum += ZorvixPlayerGetDisplayFPS();
        co_await Delay(1);
    }
    const int expectedRate = Player().FrameRate();
    InterfaceAnimation::Singleton()->BackToHome();
    Player().Stop();
    // The mean of the samples: 58, 60 and 62 give 180 / 3 = 60. A film too short for a single
    // sample reports 0 instead of dividing by zero.
    reply(PlayCallbackInfo(path, Outcome::Success, expectedRate, samples > 0 ? sum / samples : 0));
}

}  // namespace

UIAutomationManager::UIAutomationManager(const std::string& address, std::uint16_t port)
    : _server({.address = address, .port = port, .path = "/UIAuto"}, UIAutoBehavior()) {
    LogHelper::Debug("UIAutoServer start !!");
}

void UIAutomationManager::FindItem(const std::string& name, const Reply& reply) {
    Restart(_findItemCoroutine, LookForTile(name, reply));
}

void UIAutomationManager::VideoTypePlayTest(const std::string& path, const Reply& reply) {
    const VideoPtr video = DataBaseManager::Singleton()->GetVideoMeta(path);
    // Answers at once and leaves a test that is already running alone.
    if (!video) return reply(PlayCallbackInfo(path, Outcome::NotFound));
    InterfaceAnimation::Singleton()->Load(video);
    Restart(_videoTypeCoroutine, CheckThatItPlays(path, reply));
}

// Builds its record from the address without asking the library, so it has no "not found" answer.
void UIAutomationManager::VideoFPSTest(const std::string& path, const Reply& reply) {
    InterfaceAnimation::Singleton()->Load(UIAutoSearch::SmbVideo(path));
    Restart(_videoFPSCoroutine, MeasureFrameRate(path, reply));
}

// The old routine must be stopped before its handle is overwritten, as the slot is what it is
// stopped by.
void UIAutomationManager::Restart(RoutineHandle& slot, Routine routine) {
    slot.Stop();
    slot = StartRoutine(std::move(routine));
}

}  // namespace RidizuZO
