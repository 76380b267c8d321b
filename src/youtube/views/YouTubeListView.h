#pragma once

#include <optional>
#include <string>

#include "browser/lists/FileScrollView.h"
#include "youtube/YouTubeAccount.h"

namespace RidizuZO {
class YoutubeVideoFileInfo;
}

namespace RidizuZO {

/// What a YouTube page holds, and so how its reply is read.
NAMED_ENUM(TaskType, GetVideoList, GetPlayLists, GetChannels, GetChannelStatus);

/// The base of every YouTube list: it fills itself page by page from the local YouTube server, the first page when it
/// is shown or reloaded, the next when the user reaches the bottom, and shows what the server sent in its order.
///
/// A page job asks the server and turns the reply into records on the worker thread, where the library is written;
/// the records reach the list through `UIThread`, where a page of a list that has since been reloaded or left is
/// dropped. So nothing here is locked, and nothing is queued under a lock. A failed page is asked again once the user
/// has left the bottom and come back. Main thread.
class YouTubeListView : public FileScrollView {
public:
    /// One command to the server: "command", "command?id=" and the encoded id, or "command?" and a whole query.
    struct Request {
        std::string command;
        std::string id;
        TaskType kind = TaskType::GetVideoList;
        std::string query;  ///< Already encoded.
    };

    /// The texts with which a list tells of its pages in the log, and with which its page jobs fail.
    struct PageTexts {
        std::string_view start = "GetYouTubeHomeVideoList Start,requestUrl:";
        std::string_view failure = "GetYouTubeHomeVideoList Failed";
        std::string_view taskFailed = "GetYouTubeHomeVideoList Task Failed";
        std::string_view videos = "YtVideoInfo";  ///< What a page of videos that cannot be read is called.
    };

    void HandleScrollViewDisplay() override;
    void SetFileListFromDBAndUpdate() override;
    void SetFileListFromDB() override {}
    void SetNeedShowList(bool isNeedShowImageBackGround) override;
    /// Until the page has reached the list: a job that is done may still have its page in the main thread's queue,
    /// and the list must not be taken for empty and idle, nor asked for the page after, before it is in.
    bool IsLoading() const override { return FileScrollView::IsLoading() || _isPageOnItsWay; }

    /// How many pages were asked for since the view woke, for tests and the benchmark.
    int RequestCount() const { return _requestCount; }

protected:
    enum class Gate { SignIn, None };

    YouTubeListView(ScrollViewType type, Slots slots, Ref<SceneObject> signInPrompt, Gate gate);

    /// The first page of what the view shows now, or none when it asks nothing (see `LocalEntries`).
    virtual std::optional<Request> FirstPage() const = 0;
    /// The next page, or none when the list has no more pages.
    virtual std::optional<Request> NextPage() const = 0;
    /// The key that the records' `Location` takes, and that a page must still match when it arrives.
    virtual std::string LocationKey() const = 0;
    /// What a list that asks nothing shows.
    virtual RecordList LocalEntries() const { return {}; }

    virtual PageTexts Texts() const { return {}; }
    virtual void CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now);
    bool IsSignedIn() const;

    void Awake() override;
    void Update() override;
    void FillInfoToItem(const ViewData& data) override;
    void ShowImageBackGround(bool isShow) override;

    /// Empties the list, and drops whatever page is still on its way.
    void ClearPages();

private:
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }
    void StartPage(const Request& request, bool isFirst);
    void TakePage(int generation, const std::string& cookie, const RecordList& records, bool replaces, bool isFirst);
    void TakeFailure(int generation, bool isFirst);
    void FillVideoTexts(const FileItemEvent& tile, const YoutubeVideoFileInfo& video) const;

    /// Turns below the last row while a page is on its way and the user is there. The lists of the YouTube channel
    /// then show whole rows of four only, until the page has come or failed.
    void SetLoadingImage(bool isAtBottom);

    Ref<SceneObject> _signInBackGround;
    Ref<SceneObject> _unreachable;  ///< Says that the site cannot be reached, and what to check.
    Ref<SceneObject> _bottomloadingImage;
    Gate _gate;
    int _lastresultCount = 0;
    bool _isExitBottom = false;
    bool _lastPageFailed = false;
    bool _isEnd = false;
    bool _isPageOnItsWay = false;    // From the request until its page or failure has reached the list.
    bool _isLoadedSignedIn = false;  // The list was last asked for while signed in.
    bool _wasUnreachable = false;
    int _generation = 0;  // Counts reloads, so that a page of an earlier one is dropped.
    int _requestCount = 0;
};

}  // namespace RidizuZO
