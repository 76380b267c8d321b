/*
 * Drives the interface by JSON commands from a web socket. A message is parsed, its type is looked
 * up in a table, and a routine is queued on the UI thread that waits for start-up and then runs
 * the handler. The handler answers through a closure holding the session and the reply type, so an
 * answer can come later than the handler's return. A standard exception while parsing or in the
 * handler is logged, not reported to the client.
 */
#include "telemetry/automation/UIAutoBehavior.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/ui/layout/RectTransform.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "telemetry/automation/UIAutoSearch.h"
#include "telemetry/automation/UIAutomationManager.h"

namespace RidizuZO {
namespace {

using namespace UIAutoSearch;
using Json = UIAutomationManager::Json;
using Reply = UIAutomationManager::Reply;

struct Request {
    Json values;
    Reply reply;

    /// Throws when the argument is missing, and then there is no answer.
    std::string operator[](const char* key) const {
        const Json& value = values.at(key);
        // A string comes without its quotes, other values as their JSON text: 3 is read as "3" and
        // true as "true".
        return value.is_string() ? value.get<std::string>() : value.dump();
    }

    /// The usual answer: whether it worked, and the argument again.
    void Answer(bool result, const char* key) const {
        // The argument goes back in its text form, so a step sent as the number 3 returns as the
        // string "3".
        reply({{"result", result ? "True" : "False"}, {key, (*this)[key]}});
    }
};

// The reply's type need not equal the command's: "playVideo" is answered as "findItem", and
// "getCurrentPathList" as "getCurrentVideoList". A client has to wait for the reply type.
struct Command {
    std::string_view type;
    const char* replyType;
    void (*run)(const Request&);
};

// The default argument is evaluated at each call, so it means the list that is current at that
// moment.
RecordList ShownRecords(ScrollViewType list = ScrollViewManager::Singleton()->CurScrollViewType()) {
    return FileScrollViewManager::Singleton()->GetNeedShowList(list);
}

// Gives two views of one list: the visible tiles with their places, and the names of all records
// passed in. A long list can therefore have fewer tiles than names.
Json DescribeList(TileKind kind, const RecordList& records) {
    Json tiles = Json::array();
    for (SceneObject* tile : VisibleTiles(kind)) {
        // The signs are dropped, so a tile at (30, -120) is reported as 30 and 120.
        const Vector2Int position = glm::abs(RectOf(*tile).AnchoredPosition());
        tiles.push_back({{"name", TextOf(*tile, "Name")}, {"positionX", position.x}, {"positionY", position.y}});
    }
    std::vector<std::string> names;
    for (const RecordPtr& record : records) names.push_back(record->FormatedName);
    return {{"result_UI", tiles}, {"result_ScrollView", fmt::format("{}", fmt::join(names, ","))}};
}

void GetCurrentPathList(const Request& request) {
    Json paths = Json::array();
    for (const RecordPtr& record : ShownRecords()) paths.push_back(record->PathOrUrl);
    request.reply({{"list", paths}});
}

void FindItem(const Request& request) {
    // The scroll comes first and its result is not looked at. FindItem gets the reply and so
    // decides when to answer; if "name" is missing, the list has already moved.
    SetScrollbar(request["step"]);
    UIAutomationManager::Singleton()->FindItem(request["name"], request.reply);
}

void PlayVideo(const Request& request) {
    const std::string video = request["video"];
    const bool isAddress = video.starts_with("smb://");
    if (isAddress) InterfaceAnimation::Singleton()->Load(SmbVideo(video));
    // For an address the && stops before the search, so no tile is clicked besides the load.
    request.Answer(!isAddress && Click(FindTile(TileKind::File, video)), "video");
}

void BackToHome(const Request& request) {
    InterfaceAnimation::Singleton()->BackToHome();
    request.reply({{"result", "True"}});
}

void StopVideo(const Request& request) {
    InterfaceAnimation::Singleton()->BackToHome();
    VideoPlayerCtrl::Singleton()->Stop();
    request.reply({{"result", "True"}});
}

void ShowPlayUI(const Request& request) {
    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    // "show" brings the play interface up and pins it; any other word unpins and hides it. The
    // answer is "True" either way.
    shell.CannotHideUI = request["show"] == "show";
    shell.SetIsPlayUIShow(shell.CannotHideUI);
    request.Answer(true, "show");
}

void GetCurrentFolderRcgType(const Request& request) {
    const std::string path = request["path"];
    const std::string expectation = request["rcgResult"];
    const auto answer = [&](int code, const std::string& message) {
        request.reply({{"result", code == 0 ? "True" : "False"},
                       {"expect", expectation},
                       {"resultCode", std::to_string(code)},
                       {"resultMsg", message}});
    };

    // from_chars leaves -1 in place for text without a leading number and for one too large for an
    // int, and the stop must be the string's closing null. So "3" passes, "3a" stops at the "a"
    // and is refused, and "-1" is refused because it equals the marker.
    int expected = -1;
    const char* end = std::from_chars(expectation.data(), expectation.data() + expectation.size(), expected).ptr;
    if (expected == -1 || *end != '\0') return answer(1, "ExpectResult not Available!!");

    const VideoPtr video = DataBaseManager::Singleton()->GetVideoMeta(path);
    if (!video) return answer(3, "Video thumbnail is not available");

    const int layout = HelperScript::GetVideoRecognitionResult(*video);
    if (layout == expected) return answer(0, "");
    answer(2, fmt::format("expectResult not mate rcgResult, path : {}, expectResult : {}, rcgResult :{}", path,
                          expected, layout));
}

// Types are compared exactly, capitals included, and the first match wins. The handlers run once
// start-up is done, which is why they use the singletons without null checks.
constexpr Command Commands[] = {
    {"checkUI", "getButton", [](const Request& r) { r.Answer(FindButton(r["button"]), "button"); }},
    {"clickButton", "clickButton", [](const Request& r) { r.Answer(Click(FindButton(r["button"])), "button"); }},
    {"clickBreadcrumb", "clickBreadcrumb",
     [](const Request& r) { r.Answer(Click(FindByText("Breadcrumb", r["bread"])), "bread"); }},
    {"enterFolder", "enterFolder",
     [](const Request& r) { r.Answer(Click(FindTile(TileKind::File, r["folder"])), "folder"); }},
    {"enterDevice", "device",
     [](const Request& r) { r.Answer(Click(FindTile(TileKind::Device, r["device"])), "device"); }},
    {"enterQuillcast", "enterQuillcast",
     [](const Request& r) { r.Answer(Click(FindByText("QuillcastServerInfoItem(Clone)", r["server"])), "server"); }},
    {"getVideoList", "getVideoList", [](const Request& r) { r.reply(DescribeList(TileKind::File, ShownRecords())); }},
    {"getDeviceList", "getDeviceList",
     [](const Request& r) { r.reply(DescribeList(TileKind::Device, ShownRecords(ScrollViewType::NetworkDevices))); }},
    {"getCurrentPathList", "getCurrentVideoList", GetCurrentPathList},
    {"updateScrollbar", "updateScrollbar", [](const Request& r) { r.Answer(SetScrollbar(r["step"]), "step"); }},
    {"findItem", "findItem", FindItem},
    {"playVideo", "findItem", PlayVideo},
    {"stopVideo", "stopVideo", StopVideo},
    {"BackToHome", "BackToHome", BackToHome},
    {"ShowPlayUI", "ShowPlayUI", ShowPlayUI},
    {"Rcg_Result", "Rcg_Result", GetCurrentFolderRcgType},
    {"Test_VideoType", "Rcg_Result",
     [](const Request& r) {
         UIAutomationManager::Singleton()->VideoTypePlayTest(WithoutLineBreaks(r["path"]), r.reply);
     }},
    {"Test_FpsVideo", "Rcg_Result",
     [](const Request& r) { UIAutomationManager::Singleton()->VideoFPSTest(WithoutLineBreaks(r["path"]), r.reply); }},
};

void SendMsg(WebSocketSession& session, const char* type, const Json& values) {
    const Json message{{"version", "1.0"}, {"type", type}, {"values", values}};
    // The replace handler puts a replacement character for invalid bytes, where the default one
    // would throw and lose the answer.
    session.Send(message.dump(-1, ' ', false, Json::error_handler_t::replace));  // File names need not be UTF-8.
}

void WarnOf(const std::exception& error) {
    LogHelper::Warning("UIAutoBehavior OnMessage Error ex : {}", error.what());
}

// Both parameters are taken by value because the routine outlives OnMessage and needs them after
// its wait.
Routine CarryOut(Command command, Request request) try {
    co_await Until([] { return MainProcedure::Singleton()->IsStartedUp(); });
    command.run(request);
} catch (const std::exception& error) {
    WarnOf(error);
}

void OnMessage(const WebSocketService::Session& session, const std::string& text) try {
    LogHelper::Info("UIAuto GetAvailableButton OnMessage data : {}", text);
    Json message = Json::parse(text);
    // A message that is no object, or whose type is no string, throws here and ends in the
    // warning. A missing type reads as "", which is in no table row and gets the "Error" reply.
    const auto* command = std::ranges::find(Commands, message.value("type", ""), &Command::type);
    if (command == std::end(Commands)) return SendMsg(*session, "Error", nullptr);

    // The session is captured by copy to last until a late answer; the command pointer stays valid
    // because the table is static.
    const Reply reply = [session, command](const Json& values) { SendMsg(*session, command->replyType, values); };
    // Missing values become null here. Handlers without arguments, such as BackToHome, still work;
    // the others throw on their first read.
    UIThread::Singleton()->Enqueue(CarryOut(*command, {std::move(message["values"]), reply}));
} catch (const std::exception& error) {
    WarnOf(error);
}

}  // namespace

WebSocketService UIAutoBehavior() {
    return {
        .onOpen = [](const auto&) { LogHelper::Info("UIAuto OnOpen"); },
        .onMessage = OnMessage,
        .onError = [](const auto&, const std::string& error) { LogHelper::Error("UIAuto OnError error : {}", error); },
        .onClose = [](const auto&, const std::string& reason) { LogHelper::Info("UIAuto OnClose data : {}", reason); },
    };
}

}  // namespace RidizuZO
