#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/records/QuillcastRecords.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/legacy/LegacyRecords.h"
#include "pcserver/socketio/SocketIOPacket.h"

/// The messages of older PC servers: the search on the local network and the commands of the session. Records that
/// the headset sends keep their keys in the order the server expects. Any thread.
namespace RidizuZO::LegacyCommands {

using SocketIO::Json;

inline constexpr std::uint16_t UdpReceivePort = 6881;
inline constexpr std::uint16_t UdpSendPort = 6879;
inline constexpr char ClientEvent[] = "clientMessage";
inline constexpr char ServerEvent[] = "serverMessage";

/// The commands that a server may send; only three are acted on.
enum class ServerCammandType {
    error,
    addDeviceResult,
    getMediaListResult,
    updatePlaylist,
    updateItemListFromTree,
    activeDisconnect,
    activePlay,
    activePause,
    activeResume,
    activeStop,
    activeSetTime,
    activeSetMirrorScreen,
    activeSetVRSetting,
    deleteMedia,
    deleteMedias,
    deleteAllMedias,
    updatePlayerState,
    updatePlayerSpeed,
    updatePlayerRandomAndLoopMode,
    updatePlayerAbLoop,
    updateRandomPlaylist,
    startBlocking,
    stopBlocking,
    updateNewMediasToClients,
    updateReadyMediaToClients,
    activeSetRotationFor2DScreen,
    activeSetRatioTypeFor2DScreen
};

/// By its exact name, or by its number; `error` for anything else.
ServerCammandType ParseCommand(const std::string& command);

std::string_view CommandName(ServerCammandType type);
/// The record that a command of the server carries.
const Records::Record& RecordOfCommand(ServerCammandType type);

std::string CmdSearch(const std::string& deviceId);
Json CmdAddDevice(const std::string& deviceId, const std::string& deviceName);
Json CmdGetVideoList(const std::string& deviceId);
Json CmdItemList(const std::string& itemId, const std::string& deviceId);

/// A PC that answered the search. Absent, with the reason, for a reply that is no JSON or names no computer.
std::shared_ptr<QuillcastServerInfo> CmdSearchResult(const std::string& datagram, std::string& error);

/// One item of a media list as a PC video, with its subtitle addresses; absent for an item that is missing, bad,
/// or whose address the player may not open.
struct MediaItem {
    std::shared_ptr<QuillcastVideoFileInfo> video;
    std::vector<std::string> subtitles;
    std::string mediaId;
    std::string thumbnail;
};
std::optional<MediaItem> CmdVideonfo(const Json& item);

/// Reads a key whatever its letter case, as the server's records are read.
const Json* Find(const Json& record, std::string_view key);

}  // namespace RidizuZO::LegacyCommands
