#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "foundation/SceneSingleton.h"
#include "pcstream/StreamingEnums.h"
#include "pcstream/native/HighStreamTypes.h"

namespace platform {
class AudioSource;
}

namespace RidizuZO {

class HighConnector;
class PopupAnimation;
class QuillcastDeviceInfo;
struct PlayerAPIScreen;
struct PlayerAPIResolution;

/// The one session with a paired PC's desktop. It builds the stream's configuration from the PC and the stored
/// settings, connects and disconnects, shows the picture on the flat screen at the monitor's shape, switches
/// monitors, and, while the user has control, sends the pointer, buttons, thumbstick and PC keys as the PC's input.
///
/// Its flags tell the rest of the app whether a stream runs and whether the user drives the PC. Main thread, except
/// the audio filter of its audio source, which pulls the PC's sound on the audio thread.
class PlayerAPILauncher final : public SceneSingleton<PlayerAPILauncher> {
public:
    using VideoBitrate = Streaming::VideoBitrate;
    using VideoFrameRate = Streaming::VideoFrameRate;
    using EncoderPreset = Streaming::EncoderPreset;
    using FramePacing = Streaming::FramePacing;
    using Resolution = Streaming::Resolution;

    static inline bool High_status = false;     ///< A stream was connected and this controller has not ended it.
    static inline bool Control_status = false;  ///< The pointer and the keys go to the PC.
    static inline bool Error_status = false;    ///< The connection-error panel is up.

    /// While the user works on the desktop the controllers show, and the PC's own cursor takes the reticle's place.
    PlayerAPILauncher();
    ~PlayerAPILauncher() override;

    static bool NeedShowControllerWhenPlaying();
    static bool NeedShowPointerWhenControl();

    /// The scene loader's call when the record to open is a PC.
    void ConnectDevice(std::shared_ptr<QuillcastDeviceInfo> device);
    void DisconnectDevice();
    /// Gives the screen the shape of the PC's monitor, once that is known.
    void SetPlaneSize();

    void SwitchScreen();
    void SwitchControl();
    void ShowZorvixKeyBoard();
    /// A key of the PC-key keyboard, as a Windows virtual key, with the lock keys' states.
    void SendKeyEvent(int code, bool isCapsLock, bool isScrollLock, bool isDown);

    void SetVideoBitrate(VideoBitrate value);
    void SetFrameRate(VideoFrameRate value);
    void SetEncoderPreset(EncoderPreset value);
    void SetFramePacing(FramePacing value);
    void SetStreamVolume(int volume);
    void SetResolution(Resolution value);
    void SetPCMute(int value);
    static int GetPCMute();
    static int GetVideoBitrateSetting();
    static int BitrateToInt(VideoBitrate value);
    static int GetResolutionPixels(Resolution value);
    static PlayerAPIResolution GetScreenResolution(const PlayerAPIScreen& screen);
    PlayerAPIResolution GetTargetResolution(Resolution value) const;
    static std::pair<int, int> AdjustResolutionFor16(int targetWidth, int targetHeight);
    /// A monitor's size brought within the budget of a resolution.
    static PlayerAPIResolution ScaleToBudget(Resolution value, int width, int height);
    /// The plane's width and height, in multiples of its base size, for a monitor of this size.
    static std::pair<float, float> GetPlaneAspectRatio(int width, int height, float maxPlaneWidth,
                                                       float maxPlaneHeight);

    /// Milliseconds, from 0 to 999.
    int NetDelay() const { return std::clamp(_netDelay, 0, 999); }
    const PAIHighStreamSettings& HighSettings() const { return _high_settings; }
    int MonitorIndex() const { return _settings_monitor_index; }
    /// The gain of the stream's sound, from its volume. Any thread.
    float StreamGain() const { return _gain; }

private:
    void SingletonAwake() override;
    void Start() override;
    void Update() override;
    void SingletonDestroy() override;

    void BindConfig(const QuillcastDeviceInfo& device);
    void connect_stream();
    void disconnect_stream();
    void OnStatus(StreamStatus status);
    void OnTexture(TextureAction action, const std::shared_ptr<platform::Texture>& texture);
    void SetDisplay(const Display& display);
    void Apply();
    const Screen* ShownScreen() const;
    std::optional<std::pair<int, int>> ShownResolution() const;

    void SendPointer();
    void SendButtons();
    void Press(PAHighMouseButtonType_e button, bool down, const char* event);
    void ReleaseHeldButtons();
    void OnClick();
    void OnScroll(ScrollDirection direction);
    void StopScroll();
    Routine Scroll(int delta);
    void ShowOrHideConnectErrorUI(bool show);

    std::unique_ptr<HighConnector> _high_connector;
    PAIHighStreamSettings _high_settings;
    std::optional<PlayerAPIHighConnect> _high_connect_configure;
    std::optional<Display> _display_info;
    int _settings_monitor_index = 0;
    int _screen_count = 0;
    int _settings_resolution = 0;
    int _settings_video_resolution = 0;
    int _settings_multi_screen = 1;
    int _netDelay = 0;
    double startControlTimeStamp = 0;
    RoutineHandle _scrollCoroutine;
    std::set<PAHighMouseButtonType_e> _held;  // Sent down to the PC, and not yet up.
    Ref<PopupAnimation> connectErrorUIPanelAnimation;
    Ref<platform::AudioSource> _audioSource;
    std::weak_ptr<platform::Texture> _shownTexture;  // What the screen's materials were given last.
    std::atomic<float> _gain = 1;
};

}  // namespace RidizuZO
