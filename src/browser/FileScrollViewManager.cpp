#include "browser/FileScrollViewManager.h"

#include <fmt/ranges.h>

#include "browser/ScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "browser/lists/FileScrollView.h"
#include "browser/updates/LibraryFeed.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/records/MediaFileInfo.h"
#include "youtube/SearchContentManager.h"

namespace RidizuZO {
namespace {

/// What a frame may spend on the library's changes. A burst is spread over as many frames as it takes; the longer it
/// lasts, the longer the lists move under the user and the longer every frame's work on a changing list goes on (the
/// 44,000 changes of a first scan of 20,000 films took 6.5 s at 0.4 ms a frame). A millisecond leaves a frame that is
/// drawn meanwhile about as long as before.
constexpr std::chrono::microseconds ChangeBudget{1000};

struct SearchWord {
    SearchTag tag;
    std::string_view word;
};
constexpr std::array<SearchWord, 3> SearchSortWords{
    {{SearchTag::Relevance, "relevance"}, {SearchTag::Date, "upload_date"}, {SearchTag::View, "view_count"}}};
constexpr std::array<SearchWord, 6> SearchFeatureWords{{{SearchTag::Video4K, "4k"},
                                                        {SearchTag::Video3D, "3d"},
                                                        {SearchTag::HD, "hd"},
                                                        {SearchTag::HDR, "hdr"},
                                                        {SearchTag::VR180, "vr180"},
                                                        {SearchTag::VR360, "360"}}};

std::vector<std::string_view> ChosenWords(std::span<const SearchWord> words) {
    std::vector<std::string_view> chosen;
    for (const auto& [tag, word] : words) {
        if (SearchContentManager::IsSearchTagContain(tag)) chosen.push_back(word);
    }
    return chosen;
}

}  // namespace

void FileScrollViewManager::ReportListingFailed(ScrollViewType type, std::optional<std::string> path) {
    const auto report = [type, path = std::move(path)] {
        auto* lists = Singleton();
        FileScrollView* view = lists ? lists->GetFileScrollView(type) : nullptr;
        if (!view) return;
        if (path && view->GetCurrentPath() != path) return;
        view->ShowListingFailed();
    };
    if (auto* ui = UIThread::Singleton()) return ui->Enqueue(Action(report));
    report();
}

FileScrollViewManager::FileScrollViewManager(std::vector<Ref<FileScrollView>> views)
    : _fileScrollViewList(std::move(views)), _feed(std::make_unique<LibraryFeed>()) {}

FileScrollViewManager::~FileScrollViewManager() = default;

void FileScrollViewManager::SingletonAwake() {
    using enum ScrollViewType;
    ActionManager::OnCurrentYoutubeTabChanged.Subscribe(
        this, [this] { ShowOnlyCurrent({YoutubeHome, Youtube360, YoutubeSearch}); });
    ActionManager::OnCurrentSubscriptionTabChanged.Subscribe(
        this, [this] { ShowOnlyCurrent({YoutubeSubscriptionVideos, YoutubeSubscriptionChannels}); });
    DataBaseManager::Singleton()->RegisterUpdateHookCallback(std::bind_front(&LibraryFeed::Report, _feed.get()));
}

void FileScrollViewManager::Start() {
    _feed->Start();
}

void FileScrollViewManager::OnApplicationQuit() {
    _feed->Stop();
}

void FileScrollViewManager::SingletonDestroy() {
    if (auto* library = DataBaseManager::Singleton()) library->RegisterUpdateHookCallback({});
    _feed->Stop();
}

void FileScrollViewManager::Update() {
    // A list that is being read would replace the changes with what the library held before them.
    if (std::ranges::any_of(_fileScrollViewList, [](const auto& view) { return view->IsReading(); })) return;

    const auto deadline = std::chrono::steady_clock::now() + ChangeBudget;
    while (const auto change = _feed->Take()) {
        // One change that cannot be applied costs only itself.
        try {
            Apply(*change);
        } catch (const std::exception& failure) {
            LogHelper::Warning("DataBaseUpdateThread Failed: exception:{}", failure.what());
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
}

void FileScrollViewManager::Apply(const UpdateInfo& change) {
    // A new thumbnail only has its tiles painted again. The record that comes with it was read with the picture, and
    // another change of the same file, read later, may already have been taken: copied into the lists, that older
    // record would undo it (a film just played would leave History).
    if (IsThumbnailTable(change.Table)) return ActionManager::OnOneDataBaseUpdate.Raise(change);

    for (const auto& view : _fileScrollViewList) view->DealUpdateInfo(change);

    FavOrRecentMananger& history = *FavOrRecentMananger::Singleton();
    if (change.Event == UpdateEventType::Delete) {
        history.DeleteFavOrRecInfo(change.Info->PathOrUrl);
        return;
    }
    if (const MediaPtr media = RecordCast<MediaFileInfo>(change.Info)) history.UpdateFavOrRecList(media);
    ActionManager::OnOneDataBaseUpdate.Raise(change);
}

bool FileScrollViewManager::HasPendingChanges() const {
    // The library first: what it has delivered by then is in the feed, unless the lists have taken it.
    DataBaseManager* library = DataBaseManager::Singleton();
    return (library && library->IsReportingChanges()) || !_feed->IsDrained();
}

void FileScrollViewManager::ShowOnlyCurrent(std::initializer_list<ScrollViewType> group) {
    for (const ScrollViewType type : group) {
        if (const FileScrollView* view = GetFileScrollView(type)) {
            view->Object().Parent()->SetActive(type == ScrollViewManager::Singleton()->CurScrollViewType());
        }
    }
}

std::string FileScrollViewManager::GetCurrentSortType() {
    const auto chosen = ChosenWords(SearchSortWords);
    if (chosen.empty()) LogHelper::Error("JS YouTube GetCurrentSortType Failed");
    return std::string(chosen.empty() ? SearchSortWords.front().word : chosen.front());
}

std::string FileScrollViewManager::GetCurrentFeatures() {
    return fmt::to_string(fmt::join(ChosenWords(SearchFeatureWords), ","));
}

FileScrollView* FileScrollViewManager::GetFileScrollView(ScrollViewType type) const {
    for (const auto& view : _fileScrollViewList) {
        if (view && view->getScrollViewType() == type) return view.Get();
    }
    return nullptr;
}

FileListViewType FileScrollViewManager::GetCurFileListViewType() const {
    const FileScrollView* view = GetFileScrollView(ScrollViewManager::Singleton()->CurScrollViewType());
    return view ? view->CurFileListViewType() : FileListViewType::Grid;
}

void FileScrollViewManager::SetAllFileScrollViewList() {
    for (const auto& view : _fileScrollViewList) view->SetFileListFromDBAndUpdate();
}

void FileScrollViewManager::DisableContentInteractable() {
    for (const auto& view : _fileScrollViewList) view->DisableContentInteractable();
}

void FileScrollViewManager::EnableContentInteractable() {
    for (const auto& view : _fileScrollViewList) view->EnableContentInteractable();
}

}  // namespace RidizuZO
