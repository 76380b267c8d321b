/*
 * Opens a clicked record according to its kind. `OpenRecord` walks a table of typed entries, and
 * the first one that matches runs its handler. Media end in `Play`, folders change the path of a
 * list, and servers and rooms are entered through their managers. A pinned folder of a server
 * first switches to the network channel and is then reached through its saved server, while an
 * unpinned one continues from the path where the user is. Where a path alone does not identify a
 * folder, its id is recorded before the path changes.
 */
#include "browser/tiles/OpenRecord.h"

#include "browser/FileScrollViewManager.h"
#include "browser/FolderNavigation.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/records/Records.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "shares/NetworkManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"
#include "youtube/YoutubeManager.h"

namespace RidizuZO {
namespace {

using namespace FolderNavigation;
using std::shared_ptr;

ChannelType CurrentChannel() {
    return ChannelScrollViewManager::Singleton()->CurChannelType();
}

NetworkManager& Network() {
    return *NetworkManager::Singleton();
}

void ShowTip(const Term& term, TipLevel level = TipLevel::Error) {
    TipsManager::Singleton()->ShowTips(term, level);
}

// Media.

void Play(const RecordPtr& media, ScrollViewType list) {
    // A film clicked before its layout was read, as at once after its folder's first listing, has it read first: the
    // screen is chosen by it.
    auto* probe = VideoInfoToolManager::Singleton();
    // Without a probe, or for media that is no video or has a known layout, loading starts at
    // once.
    if (const auto video = RecordCast<VideoFileInfo>(media);
        probe && video && VideoInfoToolManager::IsLayoutUnknown(*video)) {
        // The callback holds the record by value, so it lives until the probe is done. Passthrough
        // is asked for only then, as it may have changed since the click. The two steps are the
        // same as below and have to stay so.
        return probe->ProbeBeforePlaying(video, [media, list] {
            VideoFileManager::Singleton()->AddVideoFile2PlayList(list, media);
            InterfaceAnimation::Singleton()->Load(media, !SceneManager::Singleton()->IsPassthrough());
        });
    }
    VideoFileManager::Singleton()->AddVideoFile2PlayList(list, media);
    InterfaceAnimation::Singleton()->Load(media, !SceneManager::Singleton()->IsPassthrough());
}

void ClickLocalVideo(const shared_ptr<LocalVideoFileInfo>& video, ScrollViewType list) {
    LogHelper::Info("Load Local Video: {}", video->FileName());
    Play(video, list);
}

void ClickDlnaVideo(const shared_ptr<DLNAVideoFileInfo>& video, ScrollViewType list) {
    LogHelper::Info("Load DLNA Video: {}", video->FileName());
    Play(video, list);
}

void ClickSmbVideo(const shared_ptr<SMBVideoFileInfo>& video, ScrollViewType list) {
    // When the check refuses, the click ends here and nothing is added to the playlist.
    if (Network().JudgeCurrentVideoCanUse(video->PathOrUrl, video->User)) Play(video, list);
}

void ClickQuillcastVideo(const VideoPtr& video, ScrollViewType list) {
    LogHelper::Info("Load Quillcast Video: {}", video->FileName());
    // Checked before `Play`, so a sub-account changes neither the playlist nor the screen.
    if (video->IsYoutube() && MainProcedure::Singleton()->IsSubAccount) {
        return ShowTip("SubAccountTip"_term, TipLevel::Warning);
    }
    Play(video, list);
}

void ClickYoutubeVideo(const shared_ptr<YoutubeVideoFileInfo>& video, ScrollViewType list) {
    MultiPlayerManager& room = *MultiPlayerManager::Singleton();
    // Stops only a member of a room who may not change its video. Outside a room the click plays
    // as usual.
    if (room.IsInRoom() && !room.CanChangeVideoSource()) return ShowTip("没有权限更换视频"_term);
    Play(video, list);
    if (room.CanChangeVideoSource()) room.SetSyncVideoList(VideoFileManager::Singleton()->CurrentPlayList());
}

// Folders of this machine.

void ClickLocalFolder(const shared_ptr<LocalDirectoryFileInfo>& folder, ScrollViewType list) {
    // The pinned and the hidden folders are gathered from many places, so the full path is needed.
    // In the other lists the folder lies in the current one, and its name is enough.
    if (list == ScrollViewType::Shortcut || list == ScrollViewType::HiddenDirectory) {
        EnterDirectory(folder->PathOrUrl);
    } else {
        EnterChildDirectory(folder->FileName());
    }
}

void ClickSpecialFolder(const shared_ptr<LocalSpecialDirectoryFileInfo>& folder, ScrollViewType) {
    // Makes the folder with its parents if it is missing, and does nothing if it exists. It throws
    // if the folder cannot be made.
    std::filesystem::create_directories(folder->PathOrUrl);
    EnterDirectory(folder->PathOrUrl);
}

void ClickDrive(const shared_ptr<HardDriveFileInfo>& drive, ScrollViewType) {
    // The drive may have been unplugged since it was listed.
    if (!files::IsFolder(drive->PathOrUrl)) return ShowTip("Tips path does not exist"_term);
    // Windows reads a bare `D:` as the current folder of that drive, and `D:\` as its root.
    EnterChildDirectory(drive->PathOrUrl + '\\');
}

void ClickUsbFolder(const shared_ptr<USBDirectoryInfo>& folder, ScrollViewType list) {
    EnterUSBFolder(folder->PathOrUrl, list == ScrollViewType::Shortcut);
}

// Folders of servers. A pinned one is reached from anywhere, by way of the network channel.

void JumpToNetwork() {
    SwitchTo(ChannelType::Network, ScrollViewType::NetworkDirectory);
}

// The server's id is the part of the address before the first backslash: `abc\x\y` gives `abc`,
// and an address without one is taken whole. The result is null if the saved device is of another
// kind, so callers test it.
template <class Device>
shared_ptr<Device> SavedDeviceOf(const BaseFileInfo& folder) {
    const std::string id = folder.PathOrUrl.substr(0, folder.PathOrUrl.find('\\'));
    return RecordCast<Device>(DataBaseManager::Singleton()->GetDeviceWithDeviceID(id));
}

// The database finds the row of a pin by the folder's address.
std::string PinColumn(const BaseFileInfo& folder, DBDirectoryTableColumn column) {
    return DataBaseManager::Singleton()->GetDirectoryStringColumn(folder.PathOrUrl, column);
}

void ClickDlnaFolder(const shared_ptr<DLNADirectoryInfo>& folder, ScrollViewType) {
    if (folder->ShortCutFile) {
        JumpToNetwork();
        const auto device = SavedDeviceOf<DLNADeviceInfo>(*folder);
        // The channel has already been switched, so the user stays on the network page.
        if (!device) return;
        // DLNA servers are browsed by item id, not by path. The pin's stored map therefore has to
        // be in the device before the folder is entered.
        device->AddDLNAPaths2ItemIDs(PinColumn(*folder, DBDirectoryTableColumn::ShortCutMap));
        Network().EnterNetworkDirectory(device, PinColumn(*folder, DBDirectoryTableColumn::ShortCutName),
                                        folder->PathOrUrl);
    } else if (CurrentChannel() == ChannelType::Network) {
        // The id is recorded under the folder's name before the path changes, so that it is there
        // when the new folder is listed. The Quillcast channel keeps its own record of ids, and in
        // any other channel the click does nothing.
        Network().RecordDLNAServerID(folder->FileName(), folder->ServerItemID.value_or(""));
        EnterNetworkFolder(folder->FileName());
    } else if (CurrentChannel() == ChannelType::Quillcast) {
        Network().RecordQuillcastFilesDLNAServerID(folder->FileName(), folder->ServerItemID.value_or(""));
        EnterQuillcastFilesFolder(folder->FileName());
    }
}

void ClickSmbFolder(const shared_ptr<SMBDirectoryInfo>& folder, ScrollViewType) {
    // An unpinned folder lies below the current path, so its name is enough and no saved server is
    // looked up.
    if (!folder->ShortCutFile) return EnterNetworkFolder(folder->FileName());
    JumpToNetwork();
    if (const auto device = SavedDeviceOf<SMBDeviceInfo>(*folder)) {
        Network().EnterNetworkDirectory(device, folder->PathOrUrl);
    }
}

void ClickWebDavFolder(const shared_ptr<WebDavDirectoryInfo>& folder, ScrollViewType) {
    if (!folder->ShortCutFile) return EnterNetworkFolder(folder->FileName());
    JumpToNetwork();
    // Looked up by the folder's whole URL, as no id is cut from it.
    const auto device =
        RecordCast<WebDavDeviceInfo>(DataBaseManager::Singleton()->GetDeviceWithWebDavUrl(folder->PathOrUrl));
    if (!device) return ShowTip("Channel Network Login Network Error"_term);
    Network().EnterNetworkDirectory(device, folder->PathOrUrl);
}

void ClickLegacyPcFolder(const shared_ptr<QuillcastDirectoryFileInfo>& folder, ScrollViewType) {
    const bool isNetwork = CurrentChannel() == ChannelType::Network;
    // Only these two channels have a path that this kind of folder can extend.
    if (!isNetwork && CurrentChannel() != ChannelType::Quillcast) return;
    const ScrollViewType view = isNetwork ? ScrollViewType::NetworkDirectory : ScrollViewType::QuillcastDirectory;
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // The path is built from names that can be shown: `/Films` and `Old` give `/Films/Old`, and an
    // empty path gives `/Old`.
    const std::string path = lists.GetCurrentPath(view).value_or("") + '/' + folder->FormatedName;
    // The path does not contain the folder's address, so this map leads back to it. It is filled
    // before the path is set, and a path that is already known keeps its first address.
    OldQuillcastManager::Singleton()->IDandPathDic.try_emplace(path, folder->PathOrUrl);
    lists.SetCurrentPath(view, path);
}

void EnterPinnedPcFolder(const DirectoryPtr& folder) {
    JumpToNetwork();
    const auto parts = strings::Split(folder->PathOrUrl, "&&");
    // The address must have exactly four parts. With any other number the click ends on the
    // network page.
    if (parts.size() != 4) return;
    // The server's id is made from the first part alone: `pc&&a&&b&&c` gives
    // `pc&&zorvix&&dir_node&&`.
    const DevicePtr saved = DataBaseManager::Singleton()->GetDeviceWithDeviceID(parts[0] + "&&zorvix&&dir_node&&");
    if (!RecordCast<QuillcastDeviceInfo>(saved)) return;

    const std::string key = PinColumn(*folder, DBDirectoryTableColumn::ShortCutMap);
    // Recorded with an empty parent and under the same key that is passed as the directory below.
    // The two must agree, or the folder would not be found under the path that is entered.
    NewQuillcastManager::Singleton()->RecordQuillcastFolder("", key, folder);
    NewQuillcastManager::Singleton()->currentFolder = folder;
    Network().EnterNetworkDirectory(saved, key, folder->PathOrUrl);
}

void ClickPcFolder(const shared_ptr<QuillcastNewDirectoryInfo>& folder, ScrollViewType) {
    if (folder->ShortCutFile) return EnterPinnedPcFolder(folder);
    NewQuillcastManager& pc = *NewQuillcastManager::Singleton();
    if (CurrentChannel() == ChannelType::Quillcast) {
        // The parent path is read before entering, since that changes it. The Quillcast channel
        // and the network channel each have their own path and current folder, so browsing in one
        // does not disturb the other.
        pc.RecordQuillcastFolder(NetworkManager::GetQuillcastFilesRelativePath(), folder->FileName(), folder);
        pc.currentQuillcastFolder = folder;
        EnterQuillcastFilesFolder(folder->FileName());
    } else {
        pc.RecordQuillcastFolder(NetworkManager::GetRelativeNetworkPath(), folder->FileName(), folder);
        pc.currentFolder = folder;
        EnterNetworkFolder(folder->FileName());
    }
}

void ClickYouTubeFolder(const shared_ptr<YouTubeDirectoryFileInfo>& folder, ScrollViewType) {
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    const ScrollViewType view = ScrollViewManager::Singleton()->CurScrollViewType();
    const std::string parent = lists.GetCurrentPath(view).value_or("");
    YoutubeManager::subscriptionIdandNameDic.try_emplace(folder->PathOrUrl, folder->FileName());
    // The path is made of ids joined by `&&`: `abc` at the top, then `abc&&def`. The names are
    // kept in the dictionary above, because the path holds none.
    lists.SetCurrentPath(view, parent.empty() ? folder->PathOrUrl : parent + "&&" + folder->PathOrUrl);
}

// Servers and rooms.

void ClickSmbDevice(const shared_ptr<SMBDeviceInfo>& device, ScrollViewType) {
    NetworkManager::DoGetKeyStore(*device);
    Network().EnterNetworkDevice(device);
}

void ClickWebDavDevice(const shared_ptr<WebDavDeviceInfo>& device, ScrollViewType) {
    NetworkManager::DoGetWebDavKeyStore(*device);
    Network().EnterNetworkDevice(device);
}

void ClickMediaServer(const DevicePtr& device, ScrollViewType list) {
    // In the Quillcast list a server leads to its page of choices. From elsewhere it is entered as
    // a network device, whichever of the three kinds it is.
    if (list == ScrollViewType::Quillcast) return Network().EnterQuillcastSelectPage(device);
    if (const auto* pc = device->As<QuillcastServerInfo>()) {
        LogHelper::Debug("ClickQuillcastServerInfo: {}", pc->ServerComputerName);
    }
    Network().EnterNetworkDevice(device);
}

void ClickRoom(const shared_ptr<RoomInfo>& room, ScrollViewType) {
    MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    // Joining is only for a user who is in no room. Any other status goes through a change of
    // room.
    if (rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom) {
        rooms.TryJoinRoom(*room);
    } else {
        rooms.TryChangeRoom(*room);
    }
}

/// Calls `Click` if the record is a `Kind`, and says whether it was.
template <class Kind, auto Click>
bool When(const RecordPtr& record, ScrollViewType list) {
    // A null cast means another kind, and the false result lets the search go on.
    const auto match = RecordCast<Kind>(record);
    if (match) Click(match, list);
    return match != nullptr;
}

// The first match wins, so a kind that derives from another in the table has to stand before it. A
// new kind of record needs an entry here, or a click on it does nothing.
constexpr std::array Clicks{
    When<LocalVideoFileInfo, ClickLocalVideo>,
    When<PictureFileInfo, Play>,
    When<USBVideoFileInfo, Play>,
    When<WebDavVideoFileInfo, Play>,
    When<SMBVideoFileInfo, ClickSmbVideo>,
    When<DLNAVideoFileInfo, ClickDlnaVideo>,
    When<QuillcastVideoFileInfo, ClickQuillcastVideo>,
    When<QuillcastNewVideoInfo, ClickQuillcastVideo>,
    When<YoutubeVideoFileInfo, ClickYoutubeVideo>,
    When<LocalDirectoryFileInfo, ClickLocalFolder>,
    When<LocalSpecialDirectoryFileInfo, ClickSpecialFolder>,
    When<HardDriveFileInfo, ClickDrive>,
    When<USBDirectoryInfo, ClickUsbFolder>,
    When<DLNADirectoryInfo, ClickDlnaFolder>,
    When<SMBDirectoryInfo, ClickSmbFolder>,
    When<WebDavDirectoryInfo, ClickWebDavFolder>,
    When<QuillcastDirectoryFileInfo, ClickLegacyPcFolder>,
    When<QuillcastNewDirectoryInfo, ClickPcFolder>,
    When<YouTubeDirectoryFileInfo, ClickYouTubeFolder>,
    When<SMBDeviceInfo, ClickSmbDevice>,
    When<WebDavDeviceInfo, ClickWebDavDevice>,
    When<DLNADeviceInfo, ClickMediaServer>,
    When<QuillcastDeviceInfo, ClickMediaServer>,
    When<QuillcastServerInfo, ClickMediaServer>,
    When<RoomInfo, ClickRoom>,
};

}  // namespace

void OpenRecord(const RecordPtr& record, ScrollViewType list) {
    // Set before the handlers run, and therefore also when one of them refuses to play.
    if (record->Is<MediaFileInfo>()) VideoPlayerCtrl::Singleton()->CurrentScrollViewType = list;
    for (const auto click : Clicks) {
        if (click(record, list)) return;
    }
}

}  // namespace RidizuZO
