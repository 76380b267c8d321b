#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

class QuillcastDeviceInfo;

struct PlayerAPIResolution {
    int Width = 0;
    int Height = 0;
};

/// One of the PC's monitors: its rectangle on the PC's desktop, and the sizes it can take.
struct PlayerAPIScreen {
    int bottom = 0, dpi = 0, id = 0, left = 0, primary = 0;
    std::vector<PlayerAPIResolution> resolutions;
    int right = 0, top = 0;
};

/// Pairs this install with a PC's streaming service, fetches the PC's monitors and opens the stream; it also holds
/// the sign, read across the app, that a PC's screen is showing.
///
/// The PC admits an install id once the user has typed on the headset the PIN that the PC shows. Requests go to the
/// PC server's HTTP port, one frame routine each, and are never retried. Main thread only.
class PlayerAPIManager final : public SceneSingleton<PlayerAPIManager> {
public:
    /// False when there is no manager.
    static bool IsPlaying() { return Singleton() && Singleton()->isPlaying; }
    /// Ends the stream, if one is playing. The way home calls it after stopping the player.
    static void Stop() {
        if (Singleton()) Singleton()->StopStream();
    }

    /// Starts a check of this install with the PC: a PC that knows it streams at once, another shows a PIN.
    void CheckAuth(const std::shared_ptr<QuillcastDeviceInfo>& device);
    void RequestPin(const std::shared_ptr<QuillcastDeviceInfo>& device);
    /// Sends the PIN that the user typed, to the current PC.
    void RequestPair(const std::string& pinCode);
    void GetScreenInfo(const std::shared_ptr<QuillcastDeviceInfo>& device);
    /// Asks whether the PC knows this install, leaving the current PC alone. `success` says whether it does;
    /// `failed` has the HTTP status, 0 when no answer came. A reply that is no JSON object calls neither.
    void GetQuillcastDeviceStats(const std::shared_ptr<QuillcastDeviceInfo>& device, std::function<void(bool)> success,
                                 std::function<void(int)> failed);
    /// Whether the PC at this address was found paired during this run.
    bool CheckLockState(const std::string& deviceIP) const;

    std::shared_ptr<QuillcastDeviceInfo> currentDevice;  ///< Set by `CheckAuth`, cleared by `Stop`.
    std::string uuid;                                    ///< This install's id.
    std::vector<PlayerAPIScreen> screens;                ///< From the last screen-info reply.
    double startPlayTimeStamp = 0;
    bool isPlaying = false;
    std::vector<std::string> unLockedDeviceList;

private:
    void SingletonAwake() override;
    void Start() override;

    void StopStream();
    void CheckAuthSuccess(const std::string& body);
    void CheckAuthFailed(int code);
    void PairSuccess(const std::string& body);
    void PairFailed(int code);
    void GetScreenInfoSuccess(const std::string& body);
    void Post(const QuillcastDeviceInfo& device, const std::string& path, std::optional<std::string> pinCode,
              std::function<void(const std::string&)> onComplete, std::function<void(int)> onError);
};

}  // namespace RidizuZO
