/*
 * Runs the live picture, sound and control of a PC. ConnectDevice builds a configuration from the
 * saved settings and starts the connector, whose callbacks bring status, textures and monitor
 * reports back to the loading sign, the video screen and the size of the plane. _high_settings is
 * the shared record: the setters change it and Apply sends the whole of it. Update sends pointer
 * and buttons only while High_status and Control_status are both set, and _held remembers what
 * must be released before control or the stream ends.
 */
#include "pcstream/PlayerAPILauncher.h"

#include <cmath>
#include <limits>

#include "controls/transport/PlayLoadingImage.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/Context.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/native/PlayerAPIInterface.h"
#include "pcstream/panel/ConnectErrorTemplate.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/system/Preferences.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButtonBehaviour.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

constexpr const char* HIGH_ID = "pull-zorvix";
constexpr const char* HIGH_REMOTE_ID = "push-zorvix";
/// The STUN server that the ICE text names, "host:port"; empty names none.
constexpr std::string_view IceServerKey = "StreamingIceServer";
constexpr double ScrollInterval = 0.05;
constexpr int WheelNotch = 120;

void Event(std::string_view name) {
    ZorvixEventTrackManager::UploadEventWithoutValue(name);
}

void ShowPlayLoading(bool show) {
    if (PlayLoadingImage::Singleton()) PlayLoadingImage::Singleton()->ShowLoadingImage(show);
}

InterfaceAnimation* Shell() {
    return InterfaceAnimation::Singleton();
}

bool IsStreamPanelShown() {
    return Shell() && Shell()->IsPlayerAPIUIShow();
}

void SetStreamPanelShown(bool show) {
    if (Shell()) Shell()->SetIsPlayerAPIUIShow(show);
}

bool Passthrough() {
    return SceneManager::Singleton() && SceneManager::Singleton()->IsPassthrough();
}

}  // namespace

// ---- Flags ----

bool PlayerAPILauncher::NeedShowControllerWhenPlaying() {
    return (High_status && Control_status) || IsStreamPanelShown() || Error_status;
}

// The pointer is for panels: it stays away while the gaze is on the plane, but an error shows it
// wherever the gaze is, since the error panel has buttons to press.
bool PlayerAPILauncher::NeedShowPointerWhenControl() {
    const bool tutorial = Shell() && Shell()->IsControllerTutorialsShow;
    return (!input::Module().IsGazeOnPlane() && (IsStreamPanelShown() || tutorial)) || Error_status;
}

// ---- Life ----

PlayerAPILauncher::PlayerAPILauncher() = default;
PlayerAPILauncher::~PlayerAPILauncher() = default;

void PlayerAPILauncher::SingletonAwake() {
    PlayerAPIInterface::instance().initialize({
        .logInfo = [](const std::string& text) { LogHelper::Log(text, LogLevel::Info); },
        .logWarn = [](const std::string& text) { LogHelper::Log(text, LogLevel::Warning); },
        .logError = [](const std::string& text) { LogHelper::Log(text, LogLevel::Error); },
    });
    auto& source = Object().GetOrAdd<platform::AudioSource>();
    _audioSource = source;
    // The PC's sound replaces the silent clip's samples, at the stream's own volume.
    source.filter = [this](std::span<float> samples, int channels) {
        PlayerAPIInterface::instance().on_audio_filter_read(samples, channels);
        // Read once, so that a whole block gets one level even if the volume changes meanwhile.
        const float gain = _gain;
        if (gain != 1) {
            for (float& sample : samples) sample *= gain;
        }
    };
    // The one connector made here is used again by each connect_stream, and it is given the audio
    // source whose filter is set above.
    _high_connector = PlayerAPIInterface::instance().create_high(&source);
    _high_connector->enable_use_h265(true);
    _high_connector->enable_hard_accel(true);
}

void PlayerAPILauncher::Start() {
    ActionManager::OnClick.Subscribe(this, &PlayerAPILauncher::OnClick);
    ActionManager::OnScroll.Subscribe(this, &PlayerAPILauncher::OnScroll);
    ActionManager::OnScrollEnd.Subscribe(this, &PlayerAPILauncher::StopScroll);
}

void PlayerAPILauncher::SingletonDestroy() {
    // Has to precede finalize, since it still sends button releases and the disconnect through the
    // connector.
    disconnect_stream();
    PlayerAPIInterface::instance().finalize();
}

// ---- Connecting ----

void PlayerAPILauncher::ConnectDevice(std::shared_ptr<QuillcastDeviceInfo> device) {
    if (!device) return;
    // Stays up until the first picture is drawn, or until the stream ends or fails; OnTexture and
    // OnStatus take it down.
    ShowPlayLoading(true);
    BindConfig(*device);
    connect_stream();
}

void PlayerAPILauncher::BindConfig(const QuillcastDeviceInfo& device) {
    // What the last PC reported is forgotten. With _screen_count at 0, the first report of this PC
    // counts as a start and not as a change of monitors.
    _settings_monitor_index = 0;
    _screen_count = 0;
    _display_info.reset();
    PAIHighStreamSettings high;
    high.videoBitrate = GetVideoBitrateSetting();
    high.videoFps = PlayerPrefsSetting::GetStreamingFrameRateSetting();
    high.videoPreset = PlayerPrefsSetting::GetStreamingEncoderPresetSetting();
    const PlayerAPIManager* pairing = PlayerAPIManager::Singleton();
    // Until the PC reports its displays, the size asked for is that of the first monitor known
    // from pairing; without one the fields keep their defaults.
    if (pairing && !pairing->screens.empty()) {
        const PlayerAPIResolution first = GetScreenResolution(pairing->screens.front());
        high.videoWidth = first.Width;
        high.videoHeight = first.Height;
    }
    high.volume = PlayerPrefsSetting::GetStreamingVolumeSetting();
    high.mouse = MouseMode::Absolute;
    high.multiCapture = 0;
    high.selectId = 1;
    high.mute = 1 - PlayerPrefsSetting::GetStreamingPCMuteSetting();
    high.framePacing = PlayerPrefsSetting::GetStreamingFramePacingSetting();
    // The copy that later changes are made to; the configuration below takes its own and is made
    // anew by the next BindConfig.
    _high_settings = high;

    // A saved "host:port" becomes "stun:host:port,,"; with none saved the text stays empty and no
    // prefix is sent.
    const std::string ice = platform::preferences::GetString(IceServerKey);
    PAIHighStreamServer server{
        .ice = ice.empty() ? "" : "stun:" + ice + ",,",
        // The PC admits only an install that paired with it, and knows it by this id.
        .signalServer = device.GetHighSignalingSeverAddress() + "?uuid=" + (pairing ? pairing->uuid : ""),
        .id = HIGH_ID,
        .remoteId = HIGH_REMOTE_ID,
        .forceTurnServer = 0,
    };
    // The callbacks hold a bare pointer to the launcher, so the connection has to end before the
    // launcher does; SingletonDestroy sees to that.
    PAIHighStreamCallback callback{
        .callbackStatus = [this](StreamStatus status) { OnStatus(status); },
        .callbackTextureAction = [this](
                                     TextureAction action,
                                     const std::shared_ptr<platform::Texture>& texture) { OnTexture(action, texture); },
        .callbackMetrics = [this](const Metrics& metrics) { _netDelay = metrics.numbers.netDelay; },
        .callbackDisplay = [this](const Display& display) { SetDisplay(display); },
        .callbackAudioModifyVolume =
            [this](int volume) { _gain = std::pow(10.0f, HelperScript::IntToDB(volume) / 20); },
        .callbackAudioModifySpeed = {},
    };
    _high_connect_configure = PlayerAPIHighConnect{std::move(server), high, std::move(callback)};
}

void PlayerAPILauncher::connect_stream() {
    // A stream already marked as running is left alone, and before BindConfig there is nothing to
    // connect with.
    if (High_status || !_high_connect_configure) return;
    _high_connector->connect(*_high_connect_configure);
    High_status = true;
    Error_status = false;
}

void PlayerAPILauncher::disconnect_stream() {
    if (!High_status) return;
    // The releases have to go out while the connection still stands, or a button could stay
    // pressed on the PC.
    ReleaseHeldButtons();
    StopScroll();
    _high_connector->disconnect();
    High_status = false;
    Control_status = false;
}

void PlayerAPILauncher::DisconnectDevice() {
    disconnect_stream();
    // The PC's picture leaves the screen, which gets back the player's frame for whatever plays next.
    if (VideoTextureManager::Singleton()) VideoTextureManager::Singleton()->InitSetLRGoTexture();
    // Lets the first Update of the next stream set its texture, even if it is the same object as
    // before.
    _shownTexture.reset();
}

void PlayerAPILauncher::OnStatus(StreamStatus status) {
    switch (status) {
        case StreamStatus::Connected: LogHelper::Info("High Connected"); return;
        case StreamStatus::Disconnected:
            ShowPlayLoading(false);
            LogHelper::Info("High Disconnected");
            return;
        case StreamStatus::Error:
            LogHelper::Info("High Error");
            // Clears High_status before the error panel opens; otherwise its retry would be turned
            // away by connect_stream.
            disconnect_stream();
            ShowOrHideConnectErrorUI(true);
            ShowPlayLoading(false);
            return;
    }
}

void PlayerAPILauncher::OnTexture(TextureAction action, const std::shared_ptr<platform::Texture>& texture) {
    VideoTextureManager* screen = VideoTextureManager::Singleton();
    switch (action) {
        case TextureAction::Create:
            LogHelper::Info("High Texture Create");
            if (screen) screen->SetLRGoTexture(texture);
            return;
        case TextureAction::FirstRender:
            LogHelper::Info("High Texture FirstRender");
            ShowPlayLoading(false);
            return;
        case TextureAction::Update:
            // Update may come with the same texture again and again, and only a different one is
            // handed to the screen. The remembered texture is held weakly, so it is not kept alive
            // here.
            if (screen && _shownTexture.lock() != texture) {
                screen->SetLRGoTexture(texture);
                _shownTexture = texture;
            }
            return;
    }
}

// ---- Monitors ----

const Screen* PlayerAPILauncher::ShownScreen() const {
    // The returned pointer leads into _display_info and is void once SetDisplay stores a new
    // report, so use it at once and do not keep it. Null means no report yet or an index outside
    // it.
    if (!_display_info) return nullptr;
    const auto& screens = _display_info->screens;
    if (_settings_monitor_index < 0 || _settings_monitor_index >= std::ssize(screens)) return nullptr;
    return &screens[_settings_monitor_index];
}

std::optional<std::pair<int, int>> PlayerAPILauncher::ShownResolution() const {
    const Screen* screen = ShownScreen();
    if (!screen || screen->resolutionIndex < 0 || screen->resolutionIndex >= std::ssize(screen->resolutions)) {
        return std::nullopt;
    }
    const RidizuZO::Resolution& size = screen->resolutions[screen->resolutionIndex];
    return std::pair{size.width, size.height};
}

// Going from two monitors to one counts as a change, and so does a monitor added: the index
// returns to 0 and the first monitor's id is sent. The first report, when _screen_count is 0, only
// stores the count.
void PlayerAPILauncher::SetDisplay(const Display& display) {
    const int count = static_cast<int>(display.screens.size());
    _display_info = display;
    // A monitor taken away may be the one shown: the index is made good before anything reads it, and the PC is
    // told to show the first monitor, since the one it captured may be gone.
    const bool changed = count != _screen_count && _screen_count != 0;
    if (count != _screen_count) {
        if (changed) _settings_monitor_index = 0;
        _screen_count = count;
    }
    if (_settings_monitor_index >= count) _settings_monitor_index = 0;
    if (changed && count > 0) _high_settings.selectId = display.screens.front().id;
    const Screen* shown = ShownScreen();
    if (!shown) return;
    _settings_resolution = shown->resolutionIndex;
    SetPlaneSize();
    // Worked out again from the monitor now on show, since the pixel budget in the settings is
    // turned into a size by that monitor's own shape.
    const PlayerAPIResolution target = GetTargetResolution(
        static_cast<Resolution>(static_cast<int>(PlayerPrefsSetting::GetStreamingResolutionSetting())));
    _high_settings.videoWidth = target.Width;
    _high_settings.videoHeight = target.Height;
    Apply();
}

void PlayerAPILauncher::Apply() {
    _high_connector->apply_settings(_high_settings);
}

void PlayerAPILauncher::SwitchScreen() {
    Event("switch_monitor");
    const int count = _display_info ? static_cast<int>(_display_info->screens.size()) : 0;
    if (count <= 1) {
        if (TipsManager::Singleton()) {
            TipsManager::Singleton()->ShowTips({"Tips Switch Screen"_term, 1}, TipsManager::TipLevel::Normal);
        }
        return;
    }
    // Steps to the next monitor and wraps round: of two, index 1 gives (2 + 1 + 1) % 2 = 0. It has
    // to move before GetTargetResolution, which reads the size of the monitor at this index.
    _settings_monitor_index = (count + _settings_monitor_index + 1) % count;
    _high_settings.selectId = _settings_monitor_index + 1;
    const PlayerAPIResolution target = GetTargetResolution(
        static_cast<Resolution>(static_cast<int>(PlayerPrefsSetting::GetStreamingResolutionSetting())));
    _high_settings.videoWidth = target.Width;
    _high_settings.videoHeight = target.Height;
    Apply();
    SetPlaneSize();
    if (TipsManager::Singleton()) {
        TipsManager::Singleton()->ShowTips({"Tips Switch Screen"_term, _high_settings.selectId},
                                           TipsManager::TipLevel::Normal);
    }
}

// ---- Sizes ----

int PlayerAPILauncher::BitrateToInt(VideoBitrate value) {
    static constexpr int Mbits[] = {2, 10, 20, 20};
    const int index = static_cast<int>(value);
    return index >= 0 && index < 4 ? Mbits[index] : 20;
}

int PlayerAPILauncher::GetVideoBitrateSetting() {
    return BitrateToInt(static_cast<VideoBitrate>(static_cast<int>(PlayerPrefsSetting::GetStreamingBitrateSetting())));
}

int PlayerAPILauncher::GetResolutionPixels(Resolution value) {
    static constexpr int Budgets[] = {921600, 2073600, 8294400};
    const int index = static_cast<int>(value);
    return index >= 0 && index < 3 ? Budgets[index] : std::numeric_limits<int>::max();
}

PlayerAPIResolution PlayerAPILauncher::GetScreenResolution(const PlayerAPIScreen& screen) {
    return {screen.right - screen.left, screen.bottom - screen.top};
}

PlayerAPIResolution PlayerAPILauncher::GetTargetResolution(Resolution value) const {
    const auto size = ShownResolution();
    if (!size) return {_high_settings.videoWidth, _high_settings.videoHeight};
    return ScaleToBudget(value, size->first, size->second);
}

PlayerAPIResolution PlayerAPILauncher::ScaleToBudget(Resolution value, int w, int h) {
    const long long pixels = static_cast<long long>(w) * h;
    const int index = static_cast<int>(value);
    if (index >= 0 && index < 3 && pixels > 0 && GetResolutionPixels(value) < pixels) {
        // Both sides shrink by the square root of the pixel ratio, so the shape is kept. For 1920
        // by 1080 and a budget of 921600, s is the root of 0.444, or 0.667, which gives 1280 by
        // 720. A picture within the budget is never enlarged.
        const float s = std::sqrt(static_cast<float>(GetResolutionPixels(value)) / static_cast<float>(pixels));
        const auto [aw, ah] = AdjustResolutionFor16(static_cast<int>(s * static_cast<float>(w)),
                                                    static_cast<int>(s * static_cast<float>(h)));
        return {aw, ah};
    }
    return {w, h};
}

std::pair<int, int> PlayerAPILauncher::AdjustResolutionFor16(int targetWidth, int targetHeight) {
    // The test is on the product, not on each side, and a height of 0 is returned before it could
    // divide. 1280 by 720 passes as it is. 1279 by 719 does not: the width drops to 1278, the
    // height follows as 718, and rounding down to multiples of 16 gives 1264 by 704.
    if ((static_cast<long long>(targetWidth) * targetHeight) % 16 == 0 || targetHeight == 0) {
        return {targetWidth, targetHeight};
    }
    const float aspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    const int w = targetWidth - 1;
    const int h = static_cast<int>(static_cast<float>(w) / aspect);
    return {w / 16 * 16, h / 16 * 16};
}

std::pair<float, float> PlayerAPILauncher::GetPlaneAspectRatio(int width, int height, float maxPlaneWidth,
                                                               float maxPlaneHeight) {
    // Fits a picture into the largest plane and keeps its shape; a width or height of 0 is taken
    // as 1.7778 to 1. For 3200 by 1600 in a plane of 3 by 2: b is 2, the full height gives a width
    // of 4, k is 4 / 3, and the result is 3 by 1.5.
    const bool sized = width != 0 && height != 0;
    const float b = sized ? static_cast<float>(width) / static_cast<float>(height) : 1.7778f;
    float c = b;
    float a = maxPlaneHeight;
    if (a > 1) {
        c *= a;
    } else {
        a = 1;
    }
    if (c > maxPlaneWidth) {
        const float k = c / maxPlaneWidth;
        a /= k;
        c /= k;
    }
    const float e = b > c / a ? c / b : a;
    return {b < c / e ? b * e : c, e};
}

void PlayerAPILauncher::SetPlaneSize() {
    VideoTextureManager* screen = VideoTextureManager::Singleton();
    const auto size = ShownResolution();
    if (!screen || !size || !High_status) return;
    const Vector2 max = screen->MaxPlaneSize();
    const auto [x, y] = GetPlaneAspectRatio(size->first, size->second, max.x, max.y);
    const Vector3 origin = screen->PlaneOriginScale();
    // Multiplies PlaneOriginScale and not the scale now on the plane, so repeated calls do not add
    // up.
    screen->PlaneMeshTrs().SetLocalScale({x * origin.x, y * origin.y, origin.z});
}

// ---- Settings ----

void PlayerAPILauncher::SetVideoBitrate(VideoBitrate value) {
    // Once a configuration is bound, the change also goes to the connector; it is saved in either
    // case, and the next BindConfig starts from what was saved. The other setters follow the same
    // pattern.
    if (_high_connect_configure) {
        _high_settings.videoBitrate = BitrateToInt(value);
        Apply();
    }
    PlayerPrefsSetting::SetStreamingBitrate(value);
}

void PlayerAPILauncher::SetFrameRate(VideoFrameRate value) {
    if (_high_connect_configure) {
        _high_settings.videoFps = static_cast<int>(value);
        Apply();
    }
    PlayerPrefsSetting::SetStreamingFrameRate(value);
}

void PlayerAPILauncher::SetEncoderPreset(EncoderPreset value) {
    if (_high_connect_configure) {
        _high_settings.videoPreset = static_cast<int>(value);
        Apply();
    }
    PlayerPrefsSetting::SetStreamingEncoderPreset(value);
}

void PlayerAPILauncher::SetFramePacing(FramePacing value) {
    if (_high_connect_configure) {
        _high_settings.framePacing = static_cast<int>(value);
        Apply();
    }
    PlayerPrefsSetting::SetStreamingFramePacing(value);
}

void PlayerAPILauncher::SetStreamVolume(int volume) {
    // Held to 0 to 100 before it is sent, turned into decibels or saved. The gain below is 10 to
    // the power of dB / 20: 0 dB leaves the samples alone, and -20 dB gives a tenth.
    volume = std::clamp(volume, 0, 100);
    if (_high_connect_configure) {
        _high_settings.volume = volume;
        Apply();
    }
    // The level follows at once, connected or not, so the slider is heard as it moves.
    _gain = std::pow(10.0f, HelperScript::IntToDB(volume) / 20);
    PlayerPrefsSetting::SetStreamingVolume(volume);
}

void PlayerAPILauncher::SetResolution(Resolution value) {
    // Needs a display report as well, since a size can be worked out only from the monitor on
    // show; otherwise the choice is just saved, and SetDisplay reads it when a report comes.
    if (_high_connect_configure && _display_info) {
        const PlayerAPIResolution target = GetTargetResolution(value);
        _high_settings.videoWidth = target.Width;
        _high_settings.videoHeight = target.Height;
        Apply();
    }
    PlayerPrefsSetting::SetStreamingResolution(value);
}

void PlayerAPILauncher::SetPCMute(int value) {
    if (_high_connect_configure) {
        _high_settings.mute = 1 - value;
        Apply();
    }
    PlayerPrefsSetting::SetStreamingPCMuteSetting(value);
}

int PlayerAPILauncher::GetPCMute() {
    return 1 - PlayerPrefsSetting::GetStreamingPCMuteSetting();
}

// ---- Control ----

void PlayerAPILauncher::SwitchControl() {
    if (!High_status) return;
    Control_status = !Control_status;
    if (Control_status) {
        startControlTimeStamp = platform::Clock::Now();
        _high_connector->enable_control(true);
    } else {
        // Goes before enable_control(false), so the releases are sent while control still stands.
        ReleaseHeldButtons();
        _high_connector->enable_control(false);
        ZorvixEventTrackManager::UploadPlayerAPIControlEvent(
            static_cast<float>(platform::Clock::Now() - startControlTimeStamp));
    }
}

void PlayerAPILauncher::Update() {
    PlayerAPIInterface::instance().update();
    if (!High_status) return;
    const ZorvixInputMoudule& module = input::Module();
    if (module.IsStartButtonUp()) SetStreamPanelShown(!IsStreamPanelShown());
    if (!Control_status) return;
    if (module.IsGazeOnPlane() && !IsStreamPanelShown()) {
        // Holding the grip keeps the PC's pointer where it is, while presses still go through.
        if (!module.IsGripButtonDown()) SendPointer();
        SendButtons();
    } else {
        // Away from the plane nothing new is pressed, but whatever is held is let go when its button is.
        const SourceInputManager& buttons = *SourceInputManager::Singleton();
        if (buttons.GetTriggerUp()) Press(PA_BUTTON_LEFT, false, "quillcast_left_up");
        if (buttons.GetThumbStickButtonUp()) Press(PA_BUTTON_MIDDLE, false, "quillcast_middle_up");
        if (buttons.GetBackButtonUp()) Press(PA_BUTTON_RIGHT, false, "quillcast_right_up");
    }
}

void PlayerAPILauncher::SendPointer() {
    // The plane spans -5 to 5 on both axes, x to the right and y up as the viewer sees it.
    const Vector2 gaze = input::Module().GazeOnPlanePercent();
    // Adding 5 brings x into 0 to 10, and taking y from 5 does the same with 0 at the top. A gaze
    // at (2.5, 3) is sent as (7.5, 2) of 10 by 10.
    _high_connector->send_mouse_pos(_high_settings.selectId, 5 + gaze.x, 5 - gaze.y, 10, 10);
}

void PlayerAPILauncher::SendButtons() {
    const SourceInputManager& buttons = *SourceInputManager::Singleton();
    if (buttons.GetTriggerDown()) Press(PA_BUTTON_LEFT, true, "quillcast_left_down");
    if (buttons.GetTriggerUp()) Press(PA_BUTTON_LEFT, false, "quillcast_left_up");
    if (buttons.GetThumbStickButtonDown()) Press(PA_BUTTON_MIDDLE, true, "quillcast_middle_down");
    if (buttons.GetThumbStickButtonUp()) Press(PA_BUTTON_MIDDLE, false, "quillcast_middle_up");
    if (buttons.GetBackButtonDown()) Press(PA_BUTTON_RIGHT, true, "quillcast_right_down");
    if (buttons.GetBackButtonUp()) Press(PA_BUTTON_RIGHT, false, "quillcast_right_up");
}

void PlayerAPILauncher::Press(PAHighMouseButtonType_e button, bool down, const char* event) {
    // _held lists the buttons that were sent down and not yet up. A release is sent, and counted,
    // only for a button in it, so a press that began on a panel does not end as a stray release on
    // the PC.
    if (down) {
        _held.insert(button);
    } else if (!_held.erase(button)) {
        return;  // Never sent down.
    }
    _high_connector->send_mouse_key(button, down ? PA_BUTTON_DOWN : PA_BUTTON_UP);
    Event(event);
}

void PlayerAPILauncher::ReleaseHeldButtons() {
    // The set is emptied as it is read, so when the user lets go of the trigger later, Press finds
    // nothing and sends no second release. No event is counted for these.
    for (const PAHighMouseButtonType_e button : std::exchange(_held, {})) {
        _high_connector->send_mouse_key(button, PA_BUTTON_UP);
    }
}

void PlayerAPILauncher::OnClick() {
    if (!PlayerAPIManager::IsPlaying() || input::Module().IsGazeOnCanvas()) return;
    // Without control, or away from the plane, a click toggles the panel. On the plane under
    // control the click belongs to the PC, and here it only closes a panel that is open.
    if (!Control_status || !input::Module().IsGazeOnPlane()) return SetStreamPanelShown(!IsStreamPanelShown());
    if (IsStreamPanelShown()) SetStreamPanelShown(false);
}

void PlayerAPILauncher::OnScroll(ScrollDirection direction) {
    if (!Control_status) return;
    if (direction != ScrollDirection::Up && direction != ScrollDirection::Down) return StopScroll();
    // One loop at a time; a second one would double the speed of the wheel.
    if (_scrollCoroutine.IsRunning()) return;
    _scrollCoroutine = StartRoutine(Scroll(direction == ScrollDirection::Up ? WheelNotch : -WheelNotch));
}

Routine PlayerAPILauncher::Scroll(int delta) {
    while (!(Shell() && Shell()->IsInHomeInterface())) {
        _high_connector->send_wheel(delta);
        co_await platform::Delay(ScrollInterval);
    }
}

void PlayerAPILauncher::StopScroll() {
    _scrollCoroutine.Stop();
    _scrollCoroutine = {};
}

void PlayerAPILauncher::SendKeyEvent(int code, bool isCapsLock, bool isScrollLock, bool isDown) {
    if (!High_status || !Control_status) return;
    // The lock states go ahead of the key, so the PC has them when it reads the key.
    _high_connector->send_lock_key_status(PA_CAPS, isCapsLock ? PA_ON : PA_OFF);
    _high_connector->send_lock_key_status(PA_SCROLL, isScrollLock ? PA_ON : PA_OFF);
    _high_connector->send_key(code, isDown ? PA_KEY_DOWN : PA_KEY_UP);
}

void PlayerAPILauncher::ShowZorvixKeyBoard() {
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    keyboards->ShowWinKeyboard({pose.position.x, -0.5f, pose.position.z}, pose.angles, 0.2f);
    // Clears what was subscribed before, so opening the keyboard again does not send each key
    // twice.
    keyboards->RemoveAllEvent();
    keyboards->OnVRWinKeyboardButtonDown.Subscribe(
        this, [this](int code, bool caps, bool scroll) { SendKeyEvent(code, caps, scroll, true); });
    keyboards->OnVRWinKeyboardButtonUp.Subscribe(
        this, [this](int code, bool caps, bool scroll) { SendKeyEvent(code, caps, scroll, false); });
    // A latched modifier stays down on the PC until it is released on the keyboard.
    keyboards->OnIrregularButtonClick.Subscribe(
        this, [this](int code, bool caps, bool scroll, bool down) { SendKeyEvent(code, caps, scroll, down); });
    Event("quillcast_keyboard");
}

// ---- The error panel ----

void PlayerAPILauncher::ShowOrHideConnectErrorUI(bool show) {
    if (!show) {
        if (connectErrorUIPanelAnimation) connectErrorUIPanelAnimation->UnPopAnimation();
        return;
    }
    // Built on the first failure and used again afterwards, so the buttons are wired once.
    if (!connectErrorUIPanelAnimation && Shell()) {
        SceneObject& parent = *Shell()->Object().Parent();
        SceneObject& panel = parent.AddChild("ConnectErrorUIPanel", BuildConnectErrorUI);
        connectErrorUIPanelAnimation = panel.Require<PopupAnimation>();
        // The full name is needed below because OnClick alone would mean this class's own method.
        // SureButton does not clear Error_status itself: connect_stream does that when the new
        // connection starts.
        if (auto* sure = panel.Find("Box/ButtonBox/SureButton")) {
            ::RidizuZO::OnClick(sure->Require<SpriteButton>(), [this] {
                connectErrorUIPanelAnimation->UnPopAnimation();
                if (PlayerAPIManager::Singleton()) ConnectDevice(PlayerAPIManager::Singleton()->currentDevice);
            });
        }
        if (auto* cancel = panel.Find("Box/ButtonBox/CancelButton")) {
            ::RidizuZO::OnClick(cancel->Require<SpriteButton>(), [this] {
                connectErrorUIPanelAnimation->UnPopAnimation();
                if (Shell()) Shell()->BackToHome(!Passthrough());
                Error_status = false;
            });
        }
    }
    if (!connectErrorUIPanelAnimation) return;
    connectErrorUIPanelAnimation->PopAnimation();
    Error_status = true;
}

}  // namespace RidizuZO
