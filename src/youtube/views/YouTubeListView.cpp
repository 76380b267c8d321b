/*
 * Runs the paging shared by the YouTube lists. StartPage builds the address from a subclass's
 * request and starts a job; the job reads the reply into records and hands them through the
 * UIThread queue to TakePage, or a failure to TakeFailure. Update asks for the next page once the
 * user is at the bottom. Two guards keep late results out: the generation, raised by each
 * ClearPages, and the location key, compared again on arrival. The list state is changed on the
 * main thread only, so the job gets copies of what it needs.
 */
#include "youtube/views/YouTubeListView.h"

#include "browser/ScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Strings.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/SpriteButton.h"
#include "youtube/JSPlugin.h"
#include "youtube/YoutubeManager.h"
#include "youtube/views/YouTubeEntries.h"

namespace RidizuZO {
namespace {

using namespace YoutubeReplies;

/// The tabs of a channel that it has, in their order, from the four texts of its status.
RecordList ChannelTabs(const ChannelStatus& status, const std::string& path) {
    // The order has to match that of the status texts, since both are read by the same index. A
    // status of True, False, True, True gives Home, Videos and Podcasts.
    static constexpr std::array<std::string_view, 4> Tabs{"Home", "Playlists", "Videos", "Podcasts"};
    RecordList tabs;
    // A status of another length gives no tabs, and the empty result then reaches the list as a
    // page without records.
    if (status.size() != Tabs.size()) return tabs;
    for (std::size_t index = 0; index < Tabs.size(); ++index) {
        if (status[index] != "True") continue;
        auto tab = std::make_shared<YouTubeDirectoryFileInfo>();
        // PathOrUrl keeps the English word, because the path views pick the request by it; only
        // the file name is translated.
        tab->PathOrUrl = std::string(Tabs[index]);
        tab->SetFileName(YouTubeEntryName(Tabs[index]));
        tab->Location = path;
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

/// What a reply of this kind that cannot be read is called.
std::string_view KindName(TaskType kind, std::string_view videos) {
    switch (kind) {
        case TaskType::GetVideoList: return videos;
        case TaskType::GetPlayLists: return "GetPlayLists";
        case TaskType::GetChannels: return "MyChannel";
        // Leaves the switch for the return below, which also serves a value outside the enum.
        case TaskType::GetChannelStatus: break;
    }
    return "GetChannelStatus";
}

/// One page: the request, its reply read by kind, and the reply turned into records, which writes the library.
Job<RecordList> GetPage(std::string url, TaskType kind, std::string cookie, YouTubeListView::PageTexts texts) {
    // The parameters are taken by value because the coroutine outlives the call that started it.
    // The texts are still views, so a subclass must fill them from storage that lasts, such as
    // literals.
    LogHelper::Info("{}{}", texts.start, url);
    // This stands outside the try, so an exception of the request itself reaches the job's failure
    // handler without being reported as an unreadable reply.
    const std::string body = co_await YoutubeManager::RequestBody(url, std::string(texts.failure));
    try {
        switch (kind) {
            // Reading the reply and turning it into records both happen inside the try, so a
            // runtime_error from either is logged with the body and renamed below. Other exception
            // types pass by this handler.
            case TaskType::GetVideoList: co_return YoutubeManager::DealYtVideoInfos(ParseVideos(body), cookie);
            case TaskType::GetPlayLists: co_return YoutubeManager::DealMyPlayLists(ParsePlaylists(body), cookie);
            case TaskType::GetChannels: co_return YoutubeManager::DealMyChannels(ParseChannels(body), cookie);
            case TaskType::GetChannelStatus: co_return ChannelTabs(ParseChannelStatus(body), cookie);
        }
    } catch (const std::runtime_error& error) {
        const std::string_view name = KindName(kind, texts.videos);
        LogHelper::Warning("DeserializeObject {} Failed, requst:{}, result :{}, exception:{}", name, url, body,
                           error.what());
        // Thrown on rather than answered with an empty list, because TakePage takes an empty page
        // for the end of the list, while a failure can be asked again.
        throw std::runtime_error(fmt::format("DeserializeObject {} Failed", name));
    }
    co_return RecordList{};
}

}  // namespace

YouTubeListView::YouTubeListView(ScrollViewType type, Slots slots, Ref<SceneObject> signInPrompt, Gate gate)
    : FileScrollView(type, std::move(slots)), _signInBackGround(std::move(signInPrompt)), _gate(gate) {}

void YouTubeListView::Awake() {
    FileScrollView::Awake();
    YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(this, &YouTubeListView::CurrentYouTubeLoginStateChanged);
    _unreachable = Object().Find("Unreachable");
    _bottomloadingImage = Object().Find("BottomLoading");
    if (_signInBackGround) {
        if (auto* button = _signInBackGround->GetInChildren<SpriteButton>()) {
            button->OnButtonClicked.Subscribe(this, [] { ScrollViewManager::Singleton()->ShowYouTubeLoginUI(); });
        }
    }
}

bool YouTubeListView::IsSignedIn() const {
    return JSPlugin::CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS;
}

void YouTubeListView::HandleScrollViewDisplay() {
    // A list that already shows something is kept when the view is displayed again, and one that
    // is still loading is not asked for twice.
    if (!IsLoading() && GetNeedShowListCount() == 0) SetFileListFromDBAndUpdate();
}

void YouTubeListView::ClearPages() {
    // Stopping the job is not enough: its page may already wait in the main thread's queue. Such a
    // page carries the old number and is dropped on arrival.
    ++_generation;
    StopBrowseCoroutine();
    ClearCurrentFileList();
    SetAllViewDataDirty();
    SetNeedShowList(false);
    // Zero records and no failure keep Update from asking for a next page before the new first
    // page is in.
    _lastresultCount = 0;
    _lastPageFailed = false;
    _isEnd = false;
    // Has to be reset here, since a dropped page returns before it clears the flag, and IsLoading
    // would otherwise stay true.
    _isPageOnItsWay = false;
}

void YouTubeListView::SetFileListFromDBAndUpdate() {
    ClearPages();
    _isLoadedSignedIn = IsSignedIn();
    ShowImageBackGround(false);
    if (_gate == Gate::SignIn && !IsSignedIn()) return ShowImageBackGround(true);
    // Without a first request the list is local and complete at once, so it is marked as ended and
    // Update never pages it.
    if (const std::optional<Request> first = FirstPage()) return StartPage(*first, true);
    SetCurrentFileList(LocalEntries(), true, true);
    _isEnd = true;
}

void YouTubeListView::SetNeedShowList(bool isNeedShowImageBackGround) {
    // Showing all records also brings back the tiles that SetLoadingImage cut from the last row.
    _list.Show(_list.All());
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

void YouTubeListView::StartPage(const Request& request, bool isFirst) {
    std::string url = JSPlugin::ServerAddress() + request.command;
    // A query wins over an id, and with neither the bare command is sent.
    if (!request.query.empty()) {
        url += "?" + request.query;
    } else if (!request.id.empty()) {
        url += "?id=" + strings::PercentEncode(request.id);
    }
    const std::string cookie = LocationKey();
    // A channel's status describes all its tabs in one reply, so it replaces the list instead of
    // being appended, and ends it.
    const bool replaces = request.kind == TaskType::GetChannelStatus;
    ++_requestCount;
    // Set before the job starts, so that IsLoading covers the whole way from here to TakePage or
    // TakeFailure.
    _isPageOnItsWay = true;
    // Both handlers only queue work for the main thread. They carry the generation of this moment,
    // not the one at arrival, and test the view reference, as the view may be gone by then.
    _browseHandle = CoroutineManager::StartCoroutine(
        GetPage(std::move(url), request.kind, cookie, Texts()),
        {.onSucceed =
             [view = Ref(*this), generation = _generation, cookie, replaces, isFirst](RecordList records) {
                 UIThread::Singleton()->Enqueue([=] {
                     if (view) view->TakePage(generation, cookie, records, replaces, isFirst);
                 });
             },
         .onException =
             [view = Ref(*this), generation = _generation, isFirst,
              taskFailed = Texts().taskFailed](const std::exception& error) {
                 LogHelper::Warning("{}: {}", taskFailed, error.what());
                 UIThread::Singleton()->Enqueue([=] {
                     if (view) view->TakeFailure(generation, isFirst);
                 });
             },
         .name = "YouTube page " + request.command,
         .priority = CoroutinePriority::ReadDB});
}

void YouTubeListView::TakePage(int generation, const std::string& cookie, const RecordList& records, bool replaces,
                               bool isFirst) {
    // A page of a list that was reloaded, or of a level that was left, since it was asked for.
    if (generation != _generation) return;
    _isPageOnItsWay = false;
    // The flag above is cleared first, so a page dropped for its key still leaves the list free to
    // load again.
    if (cookie != LocationKey()) return;
    _lastPageFailed = false;
    _lastresultCount = static_cast<int>(records.size());
    // With 30 records of a video list the end stays open and the next page may follow; with none,
    // or with a status, nothing more is asked.
    _isEnd = records.empty() || replaces;
    SetCurrentFileList(records, replaces, true);
    if (isFirst || records.empty()) ShowImageBackGroundIfEmpty();
}

void YouTubeListView::TakeFailure(int generation, bool isFirst) {
    if (generation != _generation) return;
    _isPageOnItsWay = false;
    _lastPageFailed = true;
    // Whatever the page left out, the list shows all that it has.
    SetNeedShowList(isFirst);
}

void YouTubeListView::Update() {
    FileScrollView::Update();
    const JSPlugin* server = JSPlugin::Singleton();
    const bool isUnreachable = server && server->IsSiteUnreachable();
    // The exchange stores the new state and yields the old one, so the notice is refreshed in the
    // frame of the change and not in every frame.
    if (std::exchange(_wasUnreachable, isUnreachable) != isUnreachable && !IsLoading()) ShowImageBackGroundIfEmpty();
    const bool isBusy = IsLoading();
    const bool isAtBottom = GetNeedShowListCount() > 0 && IsScrollOnBottom();
    SetLoadingImage(isAtBottom);
    if (!isAtBottom) {
        _isExitBottom = true;
        return;
    }
    // Being at the bottom while a page loads clears the mark of having left it. If that page
    // fails, the user must scroll away and return before it is asked again, which keeps a failing
    // request from repeating every frame.
    if (isBusy || _isEnd) {
        if (isBusy) _isExitBottom = false;
        return;
    }
    // After a good page the next one follows at once while the user stays at the bottom; after a
    // failed one the user must have left first.
    if ((_lastPageFailed && _isExitBottom) || (!_lastPageFailed && _lastresultCount > 0)) {
        if (const std::optional<Request> next = NextPage()) StartPage(*next, false);
    }
    _isExitBottom = false;
}

void YouTubeListView::SetLoadingImage(bool isAtBottom) {
    if (!_bottomloadingImage) return;
    const bool isShown = isAtBottom && IsLoading();
    _bottomloadingImage->SetActive(isShown);
    if (!isShown) return;
    _bottomloadingImage->SetLocalRotation(_bottomloadingImage->LocalRotation() * Euler(0, 0, -2));
    // The subscriptions and the You channel keep every tile; the page job's end brings the cut ones back.
    const ScrollViewType type = getScrollViewType();
    const bool cutsToRows = type == ScrollViewType::YoutubeHome || type == ScrollViewType::Youtube360 ||
                            type == ScrollViewType::YoutubeSearch;
    constexpr int RowOfFour = 4;
    // Integer division rounds down to whole rows: of 10 tiles 8 stay, 12 stay 12, and 3 give 0,
    // which leaves the list alone. Once cut, the count is a multiple of four and later frames
    // change nothing.
    const int whole = _list.ShownCount() / RowOfFour * RowOfFour;
    if (cutsToRows && whole > 0 && whole < _list.ShownCount()) {
        RecordList shown = _list.Shown();
        shown.resize(static_cast<std::size_t>(whole));
        _list.Show(shown);
    }
}

void YouTubeListView::ShowImageBackGround(bool isShow) {
    // While the site cannot be reached, that is the reason for any empty list, and signing in would not help.
    const JSPlugin* server = JSPlugin::Singleton();
    const bool isUnreachable = server && server->IsSiteUnreachable();
    // The three notices exclude each other. The sign-in prompt follows the gate alone, whatever
    // isShow says, so a call with false can still bring it up.
    const bool isGated = _gate == Gate::SignIn && !IsSignedIn() && !isUnreachable;
    if (_signInBackGround) _signInBackGround->SetActive(isGated);
    if (_unreachable) _unreachable->SetActive(isShow && isUnreachable && _list.IsEmpty());
    FileScrollView::ShowImageBackGround(isShow && !isGated && !isUnreachable);
}

void YouTubeListView::CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now) {
    if (old == now || _gate == Gate::None) return;
    // The news of a sign-in may come after the list that shows has already been asked for as signed in.
    if (now == YouTubeLoginState::SUCCESS) return _isLoadedSignedIn ? void() : SetFileListFromDBAndUpdate();
    // Any state other than success empties a gated list without asking again; the call with false
    // below then lets the sign-in prompt appear.
    ClearPages();
    _isLoadedSignedIn = false;
    ShowImageBackGround(false);
}

void YouTubeListView::FillInfoToItem(const ViewData& data) {
    FileScrollView::FillInfoToItem(data);
    if (const auto* video = data.info->As<YoutubeVideoFileInfo>()) FillVideoTexts(*data.tile, *video);
    if (const auto* folder = data.info->As<YouTubeDirectoryFileInfo>()) {
        const TileSlots& slots = data.tile->Slots();
        // For a folder the channel name takes the place of the video count, which shows only when
        // the record has no channel name.
        if (slots.SizeText) slots.SizeText->SetText(folder->channelName.value_or(folder->videoCount.value_or("")));
        if (slots.TimeText) slots.TimeText->SetText(folder->subscriberCount.value_or(""));
    }
}

void YouTubeListView::FillVideoTexts(const FileItemEvent& tile, const YoutubeVideoFileInfo& video) const {
    const TileSlots& slots = tile.Slots();
    const bool isList = CurFileListViewType() == FileListViewType::List;
    const std::string uploader = video.uploader.value_or("");
    // A missing text becomes a dash in the list layout, where the tile layout leaves it blank.
    if (slots.SizeText) slots.SizeText->SetText(uploader.empty() && isList ? "--" : uploader);

    std::string date = video.uploadDate.value_or("");
    if (!isList && date.starts_with("Streamed")) date.erase(0, std::string_view("Streamed").size());
    std::string views = video.viewCount ? YoutubeManager::ShortViewCount(*video.viewCount) : "";
    if (slots.TimeText) {
        // Without a view count the date stands alone. With one, a missing date shows as a dash in
        // both layouts, because the combined caption has a place for it.
        if (views.empty()) {
            slots.TimeText->SetText(date.empty() && isList ? "--" : date);
        } else {
            slots.TimeText->SetText(Caption("YouTube Views And Date"_term, views, date.empty() ? "--" : date));
        }
    }
}

}  // namespace RidizuZO
