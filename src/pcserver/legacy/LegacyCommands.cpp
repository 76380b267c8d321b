/*
 * Maps command words to their enum values and records, builds the messages that the headset sends,
 * and turns a PC's search reply or media item into the program's own objects. Outgoing messages go
 * through Records::Write, so the key tables settle which keys appear and in what order. Media
 * items are read by Get, which looks keys up with Find in any letter case, while a search reply is
 * read by exact key. The functions share only constant tables, so they can be called in any order.
 */
#include "pcserver/legacy/LegacyCommands.h"

#include <array>
#include <charconv>

#include "foundation/LogHelper.h"
#include "pcserver/api/PcServerApi.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

namespace RidizuZO::LegacyCommands {
namespace {

// The position of each name is the value of its ServerCammandType: "activePlay" stands at 6, as
// activePlay does in the enum. ParseCommand and CommandName cast between the two, so a new command
// must be put at the same place in both lists and the array size raised with it.
constexpr std::array<std::string_view, 27> CommandNames{"error",
                                                        "addDeviceResult",
                                                        "getMediaListResult",
                                                        "updatePlaylist",
                                                        "updateItemListFromTree",
                                                        "activeDisconnect",
                                                        "activePlay",
                                                        "activePause",
                                                        "activeResume",
                                                        "activeStop",
                                                        "activeSetTime",
                                                        "activeSetMirrorScreen",
                                                        "activeSetVRSetting",
                                                        "deleteMedia",
                                                        "deleteMedias",
                                                        "deleteAllMedias",
                                                        "updatePlayerState",
                                                        "updatePlayerSpeed",
                                                        "updatePlayerRandomAndLoopMode",
                                                        "updatePlayerAbLoop",
                                                        "updateRandomPlaylist",
                                                        "startBlocking",
                                                        "stopBlocking",
                                                        "updateNewMediasToClients",
                                                        "updateReadyMediaToClients",
                                                        "activeSetRotationFor2DScreen",
                                                        "activeSetRatioTypeFor2DScreen"};

// The position is what CmdVideonfo stores as AspectRatio, so reordering these names would change
// the meaning of the stored number.
constexpr std::array<std::string_view, 6> AspectNames{"default", "4x3", "3x2", "16x9", "2x1", "2.35x1"};

// An absent key and an explicit null both give the fallback. A value of another type is not
// replaced: the JSON library throws, and the exception reaches the caller.
template <class T>
T Get(const Json& record, std::string_view key, T fallback = {}) {
    const Json* value = Find(record, key);
    if (!value || value->is_null()) return fallback;
    return value->get<T>();
}

/// Milliseconds counted from 0001-01-01 00:00, as the server counts time.
Ticks FromServerTime(std::int64_t milliseconds) {
    // Only the unit changes and no epoch offset is added, so an absent time, read as 0, stays 0.
    return milliseconds * ticks::PerMillisecond;
}

}  // namespace

// An exact match wins over one that differs in case; without one, the first match in the record's
// own order is taken. The pointer leads into `record`, so it must not be kept after the record is
// changed or destroyed. Anything but an object holds no keys and gives null.
const Json* Find(const Json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    if (const auto exact = record.find(key); exact != record.end()) return &*exact;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (strings::EqualsIgnoreCase(it.key(), key)) return &it.value();
    }
    return nullptr;
}

// Names are tried before numbers. "6" gives activePlay, while "27" is past the last command, and
// "-1", "6x" and a number too large for int are refused as well; all of these are logged and
// become `error`.
ServerCammandType ParseCommand(const std::string& command) {
    for (std::size_t i = 0; i < CommandNames.size(); ++i) {
        if (CommandNames[i] == command) return static_cast<ServerCammandType>(i);
    }
    int number = -1;
    const auto [end, error] = std::from_chars(command.data(), command.data() + command.size(), number);
    // The end check makes the whole text count, since from_chars stops without an error at the
    // first character that is no digit.
    if (error == std::errc() && end == command.data() + command.size() && number >= 0 &&
        number < static_cast<int>(CommandNames.size())) {
        return static_cast<ServerCammandType>(number);
    }
    LogHelper::Debug("Enum parse ServerCammandType Error, cmdObj.command: {}, ex.Message:{} ", command,
                     "no such command");
    return ServerCammandType::error;
}

std::string_view CommandName(ServerCammandType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < CommandNames.size() ? CommandNames[index] : "error";
}

// The records are constants with static storage, so the reference stays valid for the whole run.
// The switch has no default branch, which lets a compiler warn about a command that was added to
// the enum but not here; the last return serves values outside the enum.
const Records::Record& RecordOfCommand(ServerCammandType type) {
    using enum ServerCammandType;
    switch (type) {
        case error: return Records::CmdError;
        case addDeviceResult: return Records::CmdAddDeviceResult;
        case getMediaListResult: return Records::CmdGeVideoListResult;
        case updatePlaylist: return Records::CmdUpdatePlayList;
        case updateItemListFromTree: return Records::CmdUpdateItemListFromTreeResult;
        case activeDisconnect: return Records::CmdActiveDisconnect;
        case activePlay: return Records::CmdActivePlay;
        case activeStop: return Records::CmdStop;
        case activeSetTime: return Records::CmdActiveSetTime;
        case activeSetMirrorScreen: return Records::CmdActiveSetMirrorScreen;
        case activeSetVRSetting: return Records::CmdActiveSetVRSetting;
        case deleteMedia: return Records::CmdDeleteVideo;
        case deleteMedias: return Records::CmdDeleteVideos;
        case updatePlayerState: return Records::CmdUpdatePlayerState;
        case updatePlayerSpeed: return Records::CmdUpdatePlayerSpeed;
        case updatePlayerRandomAndLoopMode: return Records::CmdUpdatePlayerRandomAndLoopMode;
        case updatePlayerAbLoop: return Records::CmdUpdatePlayerAbLoop;
        case updateRandomPlaylist: return Records::CmdUpdateRandomPlaylist;
        case startBlocking: return Records::CmdStartBlocking;
        case updateReadyMediaToClients: return Records::CmdUpdateReadyVideoToClients;
        case activeSetRotationFor2DScreen: return Records::CmdSet2DScreenRotation;
        case activeSetRatioTypeFor2DScreen: return Records::CmdSet2DScreenRatioType;
        // These carry their name alone, or a form that the protocol does not fix.
        case activePause:
        case activeResume:
        case deleteAllMedias:
        case stopBlocking:
        case updateNewMediasToClients: return Records::CmdBase;
    }
    return Records::CmdBase;
}

// Returned as finished text, unlike the other messages, which SendMessageToServer serializes. The
// port goes out as the text "6881" because Write does not convert a value to the kind its key
// declares.
std::string CmdSearch(const std::string& deviceId) {
    return Records::Write(Records::CmdSearch, "search",
                          {{"project", "ashhound"},
                           {"deviceId", deviceId},
                           {"deviceType", "vr"},
                           {"udpPort", std::to_string(UdpReceivePort)}})
        .dump();
}

// The order of the pairs here has no effect, as Write follows CmdAddDeviceKeys. A name that the
// record does not declare would be dropped without notice.
Json CmdAddDevice(const std::string& deviceId, const std::string& deviceName) {
    return Records::Write(
        Records::CmdAddDevice, "addDevice",
        {{"deviceId", deviceId}, {"deviceName", deviceName}, {"deviceType", "vr"}, {"showLoginCode", true}});
}

Json CmdGetVideoList(const std::string& deviceId) {
    return Records::Write(Records::CmdGetVideoList, "getMediaList", {{"deviceId", deviceId}});
}

// The record also declares "dir"; it is not given here, so Write sends it as an empty text.
Json CmdItemList(const std::string& itemId, const std::string& deviceId) {
    return Records::Write(Records::CmdItemList, "getItemListFromTree", {{"itemId", itemId}, {"deviceId", deviceId}});
}

// Any failure, from broken JSON to a field of the wrong type, ends in the one handler below, which
// puts the reason in `error` and returns null. On success `error` is left as it was, so the caller
// should test the pointer. Only computerId is required; an absent ip, port or computerName becomes
// an empty text.
std::shared_ptr<QuillcastServerInfo> CmdSearchResult(const std::string& datagram, std::string& error) {
    try {
        const Json reply = Json::parse(datagram);
        // Anyone on the network may answer: what is kept of an answer is as long as a PC's needs to be.
        constexpr std::size_t LongestId = 256;
        constexpr std::size_t LongestAddress = 64;
        constexpr std::size_t MostAddresses = 16;
        constexpr std::size_t LongestName = 256;
        const std::string computerId = reply.at("computerId").get<std::string>();
        if (computerId.empty() || computerId.size() > LongestId) throw std::invalid_argument("no usable computerId");
        std::vector<std::string> ips;
        if (const auto found = reply.find("ips"); found != reply.end() && found->is_array()) {
            for (const Json& ip : *found) {
                // An address that is too long is skipped on its own, and those after the sixteenth
                // kept one are ignored. An entry that is no text throws if it is met before then,
                // which rejects the whole reply.
                if (ips.size() < MostAddresses && ip.get<std::string>().size() <= LongestAddress) {
                    ips.push_back(ip.get<std::string>());
                }
            }
        }
        const std::string ip = reply.value("ip", "");
        const std::string port = reply.value("port", "");
        if (ip.size() > LongestAddress || port.size() > LongestAddress)
            throw std::invalid_argument("no usable address");
        // A long name is cut rather than refused, since, unlike the id and the addresses, a
        // shortened one still serves.
        const std::string name = reply.value("computerName", "");
        return std::make_shared<QuillcastServerInfo>(
            computerId, ip, port, std::string(platform::utf8::Substring(name, 0, LongestName)), std::move(ips));
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}

std::optional<MediaItem> CmdVideonfo(const Json& item) {
    // An item must state that it exists: without "exists" it is left out, whereas a missing
    // "isBadMedia" counts as good.
    if (!Get<bool>(item, "exists", false) || Get<bool>(item, "isBadMedia", false)) return std::nullopt;
    const std::string url = Get<std::string>(item, "url");
    // The player opens whatever it is given, so a PC may hand over web addresses only.
    if (!PcServerApi::IsPlayableAddress(url)) {
        LogHelper::Warning("A media item of the PC is left out: its address is not http: {}", url);
        return std::nullopt;
    }
    MediaItem media;
    auto video = std::make_shared<QuillcastVideoFileInfo>();
    video->PathOrUrl = url;
    video->VideoID = Get<std::string>(item, "id");
    video->SetFileName(Get<std::string>(item, "name"));
    video->FileSize = Get<std::int64_t>(item, "size");
    video->SortTime = FromServerTime(Get<std::int64_t>(item, "addedTime"));
    // Whole-number division drops the remainder: 61999 becomes 61, and anything from 0 to 999
    // becomes 0.
    video->Duration = Get<std::int64_t>(item, "duration") / 1000;
    media.thumbnail = Get<std::string>(item, "thumbnail");
    // An address that may not be opened costs the item its thumbnail only. Both places that hold
    // the address are kept in step: either both have it, or the text is cleared and the video's
    // field is not set.
    if (!media.thumbnail.empty() && PcServerApi::IsPlayableAddress(media.thumbnail)) {
        video->ThumbnailDownloadUrl = media.thumbnail;
    } else {
        media.thumbnail.clear();
    }
    video->ThumbnailWidth = Get<int>(item, "thumbnailWidth");
    video->ThumbnailHeight = Get<int>(item, "thumbnailHeight");
    // -1 marks a setting that is absent or null, so that it differs from a given 0.
    video->RcgTypeDefault = Get<int>(item, "defaultVRSetting", -1);
    video->Width = Get<int>(item, "width");
    video->Height = Get<int>(item, "height");
    video->ScreenRotate = static_cast<float>(Get<int>(item, "rotationFor2DScreen"));
    const std::string aspect = Get<std::string>(item, "ratioTypeFor2DScreen");
    const auto named = std::ranges::find(AspectNames, aspect);
    // "16x9" gives 3; an unknown or missing name gives 0, the same as "default".
    video->AspectRatio = named == AspectNames.end() ? 0 : static_cast<int>(named - AspectNames.begin());
    video->Location = "";
    if (const Json* subtitles = Find(item, "subtitles"); subtitles && subtitles->is_array()) {
        // Each subtitle is judged alone, so one refused address costs neither the others nor the
        // item.
        for (const Json& subtitle : *subtitles) {
            const std::string address = Get<std::string>(subtitle, "url");
            if (PcServerApi::IsPlayableAddress(address)) media.subtitles.push_back(address);
        }
    }
    // The id must be copied out before the next line, because the move leaves `video` null.
    media.mediaId = *video->VideoID;
    media.video = std::move(video);
    return media;
}

}  // namespace RidizuZO::LegacyCommands
