#pragma once

#include <span>
#include <string_view>

#include "pcserver/socketio/SocketIOPacket.h"

/// The records of the older PC protocol, declared once with their keys: what the headset writes takes its keys, in
/// their order, from here, and what a server sends is read through here, whatever the letter case of its keys.
/// The headset sends and acts on a few of them; the others are the protocol's too, which a server or another of its
/// clients may send, and are read only to be logged.
namespace RidizuZO::LegacyCommands::Records {

using SocketIO::Json;

enum class KeyKind {
    Text,
    Bool,
    Int,
    Long,
    Texts,  ///< An array of texts.
    Ints,   ///< An array of whole numbers.
    Item,   ///< One record of the kind that the key names.
    Items,  ///< An array of records of that kind.
};

struct Record;

struct Key {
    std::string_view name;
    KeyKind kind;
    const Record* of = nullptr;  ///< For `Item` and `Items`.
};

struct Record {
    std::string_view name;
    std::span<const Key> keys;  ///< In the order written; "command" comes first when `isCommand`.
    bool isCommand = true;      ///< A command carries "command" before its own keys; the items of a list do not.
};

/// Every key of the record, in its order, from `values` or else its default: empty, 0, false or an empty list.
/// A command takes `command` as its "command".
Json Write(const Record& record, std::string_view command, const Json& values = Json::object());

/// What a server sent, as the record it names: every declared key in order, found by name in any letter case,
/// else its default, which also stands for a value of the wrong kind; keys that the record lacks are left out.
Json Read(const Record& record, const Json& received);

using enum KeyKind;

// The search on the local network, and its answer.
inline constexpr Key CmdSearchKeys[]{{"project", Text}, {"deviceId", Text}, {"deviceType", Text}, {"udpPort", Text}};
inline constexpr Record CmdSearch{"CmdSearch", CmdSearchKeys};
inline constexpr Key CmdSearchResultKeys[]{{"deviceId", Text}, {"computerId", Text}, {"computerName", Text},
                                           {"ip", Text},       {"ips", Texts},       {"port", Text}};
inline constexpr Record CmdSearchResult{"CmdSearchResult", CmdSearchResultKeys};

// What the headset sends.
inline constexpr Key CmdAddDeviceKeys[]{
    {"deviceId", Text}, {"deviceName", Text}, {"deviceType", Text}, {"showLoginCode", Bool}};
inline constexpr Record CmdAddDevice{"CmdAddDevice", CmdAddDeviceKeys};
inline constexpr Key CmdGetVideoListKeys[]{{"deviceId", Text}};
inline constexpr Record CmdGetVideoList{"CmdGetVideoList", CmdGetVideoListKeys};
inline constexpr Key CmdItemListKeys[]{{"itemId", Text}, {"deviceId", Text}, {"dir", Text}};
inline constexpr Record CmdItemList{"CmdItemList", CmdItemListKeys};

// What the headset acts on. An item of a list starts with the keys of every item: "id", "name", "size" and
// "addedTime".
inline constexpr Key CmdAddDeviceResultKeys[]{{"success", Bool}, {"isLoggedIn", Bool}, {"version", Text}, {"os", Text}};
inline constexpr Record CmdAddDeviceResult{"CmdAddDeviceResult", CmdAddDeviceResultKeys};
inline constexpr Key SubtitleInfoKeys[]{{"type", Text}, {"url", Text}};
inline constexpr Record SubtitleInfo{"SubtitleInfo", SubtitleInfoKeys, false};
inline constexpr Key CmdVideonfoKeys[]{{"id", Text},
                                       {"name", Text},
                                       {"size", Long},
                                       {"addedTime", Long},
                                       {"duration", Long},
                                       {"url", Text},
                                       {"thumbnail", Text},
                                       {"thumbnailWidth", Int},
                                       {"thumbnailHeight", Int},
                                       {"md5", Text},
                                       {"userVRSetting", Int},
                                       {"defaultVRSetting", Int},
                                       {"width", Int},
                                       {"height", Int},
                                       {"orientDegree", Text},
                                       {"rotationFor2DScreen", Int},
                                       {"ratioTypeFor2DScreen", Text},
                                       {"subtitles", Items, &SubtitleInfo},
                                       {"souceType", Text},
                                       {"sourceFrom", Text},
                                       {"exists", Bool},
                                       {"isBadMedia", Bool},
                                       {"playTime", Int}};
inline constexpr Record CmdVideonfo{"CmdVideonfo", CmdVideonfoKeys, false};
inline constexpr Key CmdGeVideoListResultKeys[]{{"list", Items, &CmdVideonfo}, {"reason", Text}};
inline constexpr Record CmdGeVideoListResult{"CmdGeVideoListResult", CmdGeVideoListResultKeys};
inline constexpr Key CmdUpdateItemListFromTreeInfoKeys[]{{"id", Text},        {"name", Text}, {"size", Long},
                                                         {"addedTime", Long}, {"path", Text}, {"type", Text}};
inline constexpr Record CmdUpdateItemListFromTreeInfo{"CmdUpdateItemListFromTreeInfo",
                                                      CmdUpdateItemListFromTreeInfoKeys, false};
inline constexpr Key CmdUpdateItemListFromTreeResultKeys[]{
    {"deviceId", Text}, {"path", Text}, {"list", Items, &CmdUpdateItemListFromTreeInfo}};
inline constexpr Record CmdUpdateItemListFromTreeResult{"CmdUpdateItemListFromTreeResult",
                                                        CmdUpdateItemListFromTreeResultKeys};

// The rest of the protocol, which the headset reads only to log.
inline constexpr Record CmdBase{"CmdBase", {}};
inline constexpr Key CmdErrorKeys[]{{"message", Text}};
inline constexpr Record CmdError{"CmdError", CmdErrorKeys};
inline constexpr Key CmdUpdatePlayListKeys[]{{"list", Texts}};
inline constexpr Record CmdUpdatePlayList{"CmdUpdatePlayList", CmdUpdatePlayListKeys};
inline constexpr Key CmdGetPlayListKeys[]{{"deviceId", Text}};
inline constexpr Record CmdGetPlayList{"CmdGetPlayList", CmdGetPlayListKeys};
inline constexpr Key CmdActiveDisconnectKeys[]{{"windowClosed", Bool}};
inline constexpr Record CmdActiveDisconnect{"CmdActiveDisconnect", CmdActiveDisconnectKeys};
inline constexpr Key CmdActivePlayKeys[]{
    {"id", Text},         {"name", Text},     {"duration", Int},       {"url", Text},
    {"streamUrl", Text},  {"size", Long},     {"userVRSetting", Int},  {"defaultVRSetting", Int},
    {"exists", Bool},     {"playTime", Int},  {"deviceId", Text},      {"width", Int},
    {"height", Int},      {"speed", Text},    {"abLoopPointA", Long},  {"abLoopPointB", Long},
    {"randomMode", Text}, {"loopMode", Text}, {"randomPlaylist", Ints}};
inline constexpr Record CmdActivePlay{"CmdActivePlay", CmdActivePlayKeys};
inline constexpr Key CmdUpdatePlayerStateKeys[]{{"state", Text},
                                                {"mediaId", Text},
                                                {"time", Int},
                                                {"defaultVRSetting", Int},
                                                {"userVRSetting", Int},
                                                {"showMirrorScreen", Bool},
                                                {"thumbnail", Text},
                                                {"thumbnailWidth", Int},
                                                {"thumbnailHeight", Int},
                                                {"size", Int},
                                                {"duration", Int},
                                                {"name", Text},
                                                {"width", Int},
                                                {"height", Int},
                                                {"url", Text},
                                                {"speed", Text},
                                                {"abLoopPointA", Long},
                                                {"abLoopPointB", Long},
                                                {"randomMode", Text},
                                                {"loopMode", Text},
                                                {"randomPlaylist", Ints}};
inline constexpr Record CmdUpdatePlayerState{"CmdUpdatePlayerState", CmdUpdatePlayerStateKeys};
inline constexpr Key CmdStopKeys[]{{"deviceId", Text}, {"id", Text}, {"playTime", Int}};
inline constexpr Record CmdStop{"CmdStop", CmdStopKeys};
inline constexpr Key CmdActiveSetTimeKeys[]{{"time", Int}, {"deviceId", Text}};
inline constexpr Record CmdActiveSetTime{"CmdActiveSetTime", CmdActiveSetTimeKeys};
inline constexpr Key CmdUpdatePlayerSpeedKeys[]{{"speed", Text}, {"deviceId", Text}};
inline constexpr Record CmdUpdatePlayerSpeed{"CmdUpdatePlayerSpeed", CmdUpdatePlayerSpeedKeys};
inline constexpr Key CmdActiveSetMirrorScreenKeys[]{{"show", Bool}};
inline constexpr Record CmdActiveSetMirrorScreen{"CmdActiveSetMirrorScreen", CmdActiveSetMirrorScreenKeys};
inline constexpr Key CmdActiveSetVRSettingKeys[]{{"settingCode", Int}};
inline constexpr Record CmdActiveSetVRSetting{"CmdActiveSetVRSetting", CmdActiveSetVRSettingKeys};
inline constexpr Key CmdUpdatePlayerRandomAndLoopModeKeys[]{
    {"deviceId", Text}, {"randomMode", Text}, {"loopMode", Text}};
inline constexpr Record CmdUpdatePlayerRandomAndLoopMode{"CmdUpdatePlayerRandomAndLoopMode",
                                                         CmdUpdatePlayerRandomAndLoopModeKeys};
inline constexpr Key CmdUpdatePlayerAbLoopKeys[]{{"deviceId", Text}, {"pointA", Int}, {"pointB", Int}};
inline constexpr Record CmdUpdatePlayerAbLoop{"CmdUpdatePlayerAbLoop", CmdUpdatePlayerAbLoopKeys};
inline constexpr Key CmdUpdateRandomPlaylistKeys[]{{"deviceId", Text}, {"list", Ints}};
inline constexpr Record CmdUpdateRandomPlaylist{"CmdUpdateRandomPlaylist", CmdUpdateRandomPlaylistKeys};
inline constexpr Key CmdStartBlockingKeys[]{{"reason", Text}};
inline constexpr Record CmdStartBlocking{"CmdStartBlocking", CmdStartBlockingKeys};
inline constexpr Key CmdUpdateReadyVideoToClientsKeys[]{{"media", Item, &CmdVideonfo}};
inline constexpr Record CmdUpdateReadyVideoToClients{"CmdUpdateReadyVideoToClients", CmdUpdateReadyVideoToClientsKeys};
inline constexpr Key CmdSet2DScreenRotationKeys[]{{"deviceId", Text}, {"rotation", Int}, {"id", Text}};
inline constexpr Record CmdSet2DScreenRotation{"CmdSet2DScreenRotation", CmdSet2DScreenRotationKeys};
inline constexpr Key CmdSet2DScreenRatioTypeKeys[]{{"deviceId", Text}, {"ratioType", Text}, {"id", Text}};
inline constexpr Record CmdSet2DScreenRatioType{"CmdSet2DScreenRatioType", CmdSet2DScreenRatioTypeKeys};
inline constexpr Key CmdSetVRSettingKeys[]{{"settingCode", Int}, {"deviceId", Text}, {"id", Text}};
inline constexpr Record CmdSetVRSetting{"CmdSetVRSetting", CmdSetVRSettingKeys};
inline constexpr Key CmdDeleteVideoKeys[]{{"id", Text}};
inline constexpr Record CmdDeleteVideo{"CmdDeleteVideo", CmdDeleteVideoKeys};
inline constexpr Key CmdDeleteVideosKeys[]{{"list", Texts}};
inline constexpr Record CmdDeleteVideos{"CmdDeleteVideos", CmdDeleteVideosKeys};
inline constexpr Key CmdPlayKeys[]{{"id", Text},          {"deviceId", Text},       {"playlist", Texts},
                                   {"playlistKey", Text}, {"playlistSortBy", Text}, {"playlistSortOrder", Text}};
inline constexpr Record CmdPlay{"CmdPlay", CmdPlayKeys};

}  // namespace RidizuZO::LegacyCommands::Records
