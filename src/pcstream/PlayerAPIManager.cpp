/*
 * Carries a PC from the first check to a playing stream as a chain of POST requests, in which each
 * reply's handler starts the next step. An accepted check goes straight to the monitor list; a
 * refused one asks for a PIN, and the typed PIN is sent for pairing before the list is fetched.
 * Handlers work on the shared currentDevice, so it has to be set before the chain starts. The
 * stream counts as playing only once a usable monitor list has arrived, and stopping undoes that
 * and reports how long it ran.
 */
#include "pcstream/PlayerAPIManager.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/headset/Headset.h"
#include "platform/net/HttpClient.h"
#include "playback/environment/SceneManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

using json = nlohmann::ordered_json;
using TipLevel = TipsManager::TipLevel;

constexpr auto RequestTimeout = std::chrono::seconds(5);

// Without a TipsManager the message is dropped silently. The code, when given, is passed on as
// text beside the message, so a request that got no answer shows 0.
void ShowTip(const Term& term, std::optional<int> code = std::nullopt) {
    if (!TipsManager::Singleton()) return;
    TipsManager::Singleton()->ShowTips(term, TipLevel::Error,
                                       code ? std::optional(std::to_string(*code)) : std::nullopt);
}

/// A PC program that cannot stream its screen refuses the pairing requests so, at whichever of them it is asked.
bool CannotShareItsScreen(int code) {
    return code == 400 || code == 404;
}

/// A reply's object with its keys in lower case, as replies are read without regard to case. Null when it is none.
std::optional<json> ReadObject(const std::string& body) {
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // object and so ends as nullopt like any other unusable reply.
    const json parsed = json::parse(body, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    // A std::function because the lambda has to call itself for nested values. Only keys change,
    // at every depth: {"Screen":[{"Left":5}]} becomes {"screen":[{"left":5}]}. Lookups in the
    // result must therefore use lower-case keys, and of two keys that differ only in case the
    // later one wins.
    std::function<json(const json&)> lower = [&lower](const json& value) -> json {
        if (value.is_array()) {
            json out = json::array();
            for (const json& item : value) out.push_back(lower(item));
            return out;
        }
        if (!value.is_object()) return value;
        json out = json::object();
        for (const auto& [key, item] : value.items()) out[strings::ToLower(key)] = lower(item);
        return out;
    };
    return lower(parsed);
}

// Reads leniently: a missing key, a null or a string gives 0, and true gives 1. An "ok" of true or
// 1 thus both count as yes, while the string "1" counts as no.
int IntOf(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return 0;
    if (found->is_number()) return found->get<int>();
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    return 0;
}

std::vector<PlayerAPIScreen> ReadScreens(const json& reply) {
    std::vector<PlayerAPIScreen> screens;
    const auto list = reply.find("screen");
    if (list == reply.end() || !list->is_array()) return screens;
    for (const json& s : *list) {
        // Entries that are not objects are skipped, so a monitor's index in the result can be
        // lower than its index in the reply.
        if (!s.is_object()) continue;
        // The designated initializers must follow the declaration order of PlayerAPIScreen;
        // resolutions is left out and starts empty. The reference stays valid for the sizes added
        // below because the vector grows again only in the next pass.
        PlayerAPIScreen& screen = screens.emplace_back(PlayerAPIScreen{.bottom = IntOf(s, "bottom"),
                                                                       .dpi = IntOf(s, "dpi"),
                                                                       .id = IntOf(s, "id"),
                                                                       .left = IntOf(s, "left"),
                                                                       .primary = IntOf(s, "primary"),
                                                                       .right = IntOf(s, "right"),
                                                                       .top = IntOf(s, "top")});
        if (const auto sizes = s.find("resolutions"); sizes != s.end() && sizes->is_array()) {
            for (const json& size : *sizes) {
                if (size.is_object()) screen.resolutions.push_back({IntOf(size, "width"), IntOf(size, "height")});
            }
        }
    }
    return screens;
}

/// The one request: a POST with a JSON body, waited for over frames, its answer handed on in a later frame.
Routine SendRequest(std::string url, std::string body, std::function<void(const std::string&)> onComplete,
                    std::function<void(int)> onError) {
    // The client, the request and the by-value parameters live in the coroutine's frame, so they
    // outlast the caller. Turning the strings into references would leave them dangling after the
    // first wait.
    platform::HttpClient client(RequestTimeout);
    platform::PendingRequest request = client.Start({.url = url,
                                                     .method = "POST",
                                                     .headers = {{"Content-Type", "application/json"}},
                                                     .body = std::move(body),
                                                     .timeout = RequestTimeout});
    co_await platform::Until([&request] { return request.IsDone(); });
    const platform::HttpResponse& reply = request.Response();
    if (reply.IsSuccess()) {
        if (onComplete) onComplete(reply.body);
        co_return;
    }
    // Logs only the part after the last slash, so a URL ending in /check_auth is logged as
    // check_auth, without the PC's address.
    LogHelper::Error("HTTP Request Error: {} url: {} statusCode: {}", reply.error.empty() ? "status" : reply.error,
                     url.substr(url.rfind('/') + 1), reply.status);
    if (onError) onError(reply.status);
}

}  // namespace

void PlayerAPIManager::SingletonAwake() {
    uuid = PlayerPrefsSetting::GetPlayerAPIUUID();
}

void PlayerAPIManager::Start() {
    // Taking the headset off ends a PC's stream the way home does.
    platform::Headset::Current().OnUnmounted.Subscribe(this, [this] {
        // The subscription lasts beyond a single stream, so unmounting while nothing plays must do
        // nothing.
        if (!isPlaying || !InterfaceAnimation::Singleton()) return;
        const bool passthrough = SceneManager::Singleton() && SceneManager::Singleton()->IsPassthrough();
        InterfaceAnimation::Singleton()->BackToHome(!passthrough);
    });
}

void PlayerAPIManager::Post(const QuillcastDeviceInfo& device, const std::string& path,
                            std::optional<std::string> pinCode, std::function<void(const std::string&)> onComplete,
                            std::function<void(int)> onError) {
    // Every request identifies this install by uuid; pin_code is added only for pairing.
    json body{{"uuid", uuid}};
    if (pinCode) body["pin_code"] = *pinCode;
    const std::string url =
        fmt::format("http://{}:{}{}", device.ip.value_or(""), device.port.empty() ? "8018" : device.port, path);
    StartRoutine(SendRequest(url, body.dump(), std::move(onComplete), std::move(onError)));
}

void PlayerAPIManager::CheckAuth(const std::shared_ptr<QuillcastDeviceInfo>& device) {
    if (!device) return;
    // Stored before the request because the reply handlers read currentDevice when they run, not
    // the device that was asked.
    currentDevice = device;
    Post(
        *device, "/check_auth", std::nullopt, [this](const std::string& body) { CheckAuthSuccess(body); },
        [this](int code) { CheckAuthFailed(code); });
}

void PlayerAPIManager::CheckAuthSuccess(const std::string& body) {
    const auto reply = ReadObject(body);
    // The device is tested again because StopStream can clear it while a reply is on its way.
    if (!reply || !currentDevice) return;
    const bool ok = IntOf(*reply, "ok") != 0;
    currentDevice->isLocked = !ok;
    if (ok) return GetScreenInfo(currentDevice);
    // A reply without a readable "ok" also ends here, since IntOf gives 0 for it.
    RequestPin(currentDevice);
}

void PlayerAPIManager::CheckAuthFailed(int code) {
    if (CannotShareItsScreen(code)) return ShowTip("Not Support Mac Now"_term);
    ShowTip("Channel Network Login Network Error"_term, code);
}

void PlayerAPIManager::RequestPin(const std::shared_ptr<QuillcastDeviceInfo>& device) {
    if (!device) return;
    Post(
        *device, "/pin", std::nullopt,
        [](const std::string& body) {
            // The PIN panel opens only after the PC has accepted the request.
            QuillcastEnterPinScript::Show();
            LogHelper::Info("PlayerAPI Pin resp: {}", body);
        },
        [](int code) {
            if (CannotShareItsScreen(code)) {
                ShowTip("Not Support Mac Now"_term);
            } else {
                ShowTip("Channel Network Login Network Error"_term, code);
            }
            LogHelper::Info("Quillcast pin failed\uFF1A{}", code);
        });
}

void PlayerAPIManager::RequestPair(const std::string& pinCode) {
    if (!currentDevice) return;
    Post(
        *currentDevice, "/pair", pinCode, [this](const std::string& body) { PairSuccess(body); },
        [this](int code) { PairFailed(code); });
}

void PlayerAPIManager::PairSuccess(const std::string& body) {
    LogHelper::Info("PlayerAPI pair response: {}", body);
    // An HTTP success alone does not mean paired: the verdict is in the body, compared as raw
    // text, so even added whitespace counts as a refusal. The panel is then left open.
    if (body != "\"\"") return ShowTip("Channel Network Login PW Error"_term);
    if (QuillcastEnterPinScript::Singleton()) QuillcastEnterPinScript::Singleton()->OnCancel();
    if (!currentDevice) return;
    GetScreenInfo(currentDevice);
    // GetScreenInfo only starts a request, so the pairing is recorded even if the monitor list
    // later fails to arrive.
    unLockedDeviceList.push_back(currentDevice->ip.value_or(""));
}

void PlayerAPIManager::PairFailed(int code) {
    // Here 400 is taken as a wrong PIN, unlike in the check and PIN requests, where it means the
    // PC cannot share its screen. The field is cleared and the panel kept for another try.
    if (code == 400 || code == 500) {
        ShowTip("Quillcast Pin UI Incorrect Code"_term);
        if (QuillcastEnterPinScript::Singleton()) QuillcastEnterPinScript::Singleton()->ClearPin();
        return;
    }
    ShowTip("Channel Network Login Network Error"_term, code);
}

void PlayerAPIManager::GetScreenInfo(const std::shared_ptr<QuillcastDeviceInfo>& device) {
    if (!device) return;
    Post(
        *device, "/screen_info", std::nullopt, [this](const std::string& body) { GetScreenInfoSuccess(body); },
        [](int code) {
            ShowTip("Channel Network Login Network Error"_term, code);
            LogHelper::Info("Quillcast get screen info failed\uFF1A{}", code);
        });
}

void PlayerAPIManager::GetScreenInfoSuccess(const std::string& body) {
    const auto reply = ReadObject(body);
    if (!reply || !currentDevice) return;
    auto found = ReadScreens(*reply);
    // The first monitor gives the stream its first size: without one there is nothing to show.
    if (found.empty()) return ShowTip("Channel Network Login Network Error"_term);
    // Replaced only after the empty check, so a reply without monitors leaves the previous list
    // intact. The list and isPlaying are set before Load, so whatever the load triggers already
    // sees them.
    screens = std::move(found);
    isPlaying = true;
    const bool passthrough = SceneManager::Singleton() && SceneManager::Singleton()->IsPassthrough();
    if (InterfaceAnimation::Singleton()) InterfaceAnimation::Singleton()->Load(currentDevice, !passthrough);
    startPlayTimeStamp = platform::Clock::Now();
}

void PlayerAPIManager::GetQuillcastDeviceStats(const std::shared_ptr<QuillcastDeviceInfo>& device,
                                               std::function<void(bool)> success, std::function<void(int)> failed) {
    if (!device) return;
    // The address is copied for the callback, which records the PC that was asked, whatever
    // currentDevice is by then.
    const std::string ip = device->ip.value_or("");
    Post(
        *device, "/check_auth", std::nullopt,
        [this, ip, success](const std::string& body) {
            const auto reply = ReadObject(body);
            if (!reply) return;
            const bool ok = IntOf(*reply, "ok") != 0;
            // Added before success runs, so CheckLockState already answers true inside that
            // callback. Repeated checks add the address again, which is harmless because the list
            // is only searched for presence.
            if (ok) unLockedDeviceList.push_back(ip);
            if (success) success(ok);
        },
        [failed](int code) {
            if (failed) failed(code);
        });
}

bool PlayerAPIManager::CheckLockState(const std::string& deviceIP) const {
    return std::ranges::find(unLockedDeviceList, deviceIP) != unLockedDeviceList.end();
}

void PlayerAPIManager::StopStream() {
    // Makes repeated stops harmless, and leaves currentDevice alone while a PC is still being
    // checked or paired.
    if (!isPlaying) return;
    // Disconnecting comes first, while currentDevice and isPlaying still describe the running
    // stream. The list of unlocked PCs is kept.
    if (PlayerAPILauncher::Singleton()) PlayerAPILauncher::Singleton()->DisconnectDevice();
    currentDevice.reset();
    isPlaying = false;
    // Counted from the moment loading was requested: a start at 100.0 and a stop at 160.5 upload
    // 60.5.
    const double seconds = platform::Clock::Now() - startPlayTimeStamp;
    ZorvixEventTrackManager::UploadPlayerAPIEvent(static_cast<float>(seconds));
}

}  // namespace RidizuZO
