#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/RecordFwd.h"

namespace platform {
class UdpSocket;
}

namespace RidizuZO {

class QuillcastServerInfo;
class QuillcastWebScocketModel;

/// Older PC servers: it searches the local network for them every 5 s, opens one session at a time to the PC that the
/// user enters, loads its whole media list into the library, lists its folders on demand, fetches the thumbnails of
/// its videos and keeps their subtitles for the player. Main thread, except where said.
class OldQuillcastManager final : public SceneSingleton<OldQuillcastManager> {
public:
    OldQuillcastManager();
    ~OldQuillcastManager() override;

    /// Opens the session to the PC and registers the headset; nothing when it is open already.
    void SendConnectToServer(const std::shared_ptr<QuillcastServerInfo>& server);
    void CloseWebSocket();

    /// Lists a folder of the PC into the view that shows `location`; the id "ZorvixAllFiles" shows the media list.
    Handle DoBrowseOldQuillcastFolder(const std::string& currentDirId, const std::string& location);

    /// Asks for the server's thumbnail of a video that it has listed, to become the video's cover. Any thread.
    void DownLoadThumnail(const std::string& path);

    /// At most this many PCs are listed, and at most so many of one address. Once they are all taken, a PC of an
    /// address that holds fewer takes the place of one that the user never opened, of the address that holds the
    /// most; so fake answers from a few addresses leave room for a real PC.
    static constexpr std::size_t MostPcs = 32;
    static constexpr long MostPcsPerHost = 4;
    /// Answers that are refused are told of in the log once in this many seconds, with their count.
    static constexpr int RefusalLogSeconds = 60;

    /// Every PC that answered the search, in the order they did. Any thread.
    std::vector<std::shared_ptr<QuillcastServerInfo>> CurrentOldQuillcasts() const;

    /// The ids of the folders that were entered, by their path in the view; a PC's address names its root.
    std::map<std::string, std::string> IDandPathDic;
    /// The addresses of the subtitles that the server lists, by their video's address.
    std::map<std::string, std::vector<std::string>> QuillcastVideoSubtitleDic;
    /// The last media list, in the server's order.
    RecordList allVideos;

    /// What a media list becomes, made by a job and taken over on the main thread.
    struct MediaList {
        RecordList videos;
        std::map<std::string, RecordPtr> byId;
        std::map<std::string, std::vector<std::string>> subtitles;
        std::map<std::string, std::string> thumbnails;
        std::optional<std::string> videoPort;
    };
    /// Reads a media list, the first argument of its command, a share of it at each step, and stores the videos that
    /// are new in one statement, which runs on a thread of the pool while the job waits.
    static Job<std::shared_ptr<MediaList>> ReadMediaList(std::string text);

private:
    struct FolderRequest;

    void Start() override;
    void SingletonDestroy() override;
    Routine SearchRoutine();
    void ReceiveLoop();
    void OnMessageReceived(int type, const std::string& firstArgument);
    void TakeMediaList(const MediaList& list);
    Job<RecordList> FolderJob(std::string id, std::string location, std::map<std::string, RecordPtr> byId);
    void ShowListing(const RecordList& listing, const std::string& location);

    std::string _deviceIMEI;
    std::string _deviceName;
    std::unique_ptr<QuillcastWebScocketModel> _webSocketModel;
    std::string _sendData;
    std::string _searchAddress;  // From the settings when the manager starts; empty: there is no search.

    std::shared_ptr<platform::UdpSocket> _udpReceiveClient;
    std::unique_ptr<platform::UdpSocket> _udpSendClient;
    std::thread _receiveThread;

    /// Whether a PC from `sender` may join the full list: one that the user never opened gives way. Under the lock.
    bool MakeRoomFor(const std::string& sender);
    /// Logs a refused answer, or counts it for a later line when one was logged of late. Receive thread.
    void LogRefusal(const std::string& line);

    mutable std::mutex _serversLock;
    std::vector<std::shared_ptr<QuillcastServerInfo>> _currentOldQuillcasts;  // Guarded by _serversLock.
    std::vector<std::string> _openedPcs;                                      // Guarded by _serversLock.
    std::chrono::steady_clock::time_point _lastRefusalLog{};                  // Receive thread.
    long _refusalsUnlogged = 0;                                               // Receive thread.

    std::map<std::string, RecordPtr> _id2info;  // Main thread; jobs get a copy.
    std::mutex _thumbnailLock;
    std::map<std::string, std::string> _thumbnailDowloadpathDic;  // Guarded by _thumbnailLock.

    // One folder request at a time; the reply is matched to it by time alone, as the server sends no id.
    std::mutex _lockObj;
    std::mutex _replyLock;
    std::condition_variable _autoEvent;
    std::shared_ptr<FolderRequest> _getDirData;  // Guarded by _replyLock.
};

}  // namespace RidizuZO
