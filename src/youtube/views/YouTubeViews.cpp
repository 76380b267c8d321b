/*
 * Says what each YouTube list asks the server for: home, 360, search, subscriptions and the You
 * channel. The base class calls FirstPage on a reload and NextPage at the bottom, and drops a page
 * whose LocationKey no longer matches. The two path views hold their place as words joined by
 * "&&", pick the request by the number of levels, and rebuild the breadcrumb from the same path.
 * Requests for following pages carry no position, only a command ending in Next, so the server has
 * to know where the list stands.
 */
#include "youtube/views/YouTubeViews.h"

#include "browser/FileScrollViewManager.h"
#include "browser/TemplateParts.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Strings.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "youtube/JSPlugin.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YoutubeManager.h"
#include "youtube/views/YouTubeEntries.h"

namespace RidizuZO {
namespace {

using Request = YouTubeListView::Request;

// Shared by LocalEntries, which writes it into a record, and by the path checks, so that the two
// cannot drift apart.
constexpr std::string_view YourChannel = "Your Channel";

/// A curated playlist, or nothing to ask while none is configured.
std::optional<Request> Curated(std::string command, const std::string& id) {
    // An empty id gives no request, and the base then shows the local entries, of which there are
    // none by default, and ends the list.
    if (id.empty()) return std::nullopt;
    return Request{std::move(command), id};
}

/// The pages of a tab of a channel, by its word.
std::optional<Request> ChannelTab(std::string_view tab, const std::string& channel, bool isNext) {
    // First and following pages differ only in this ending: getChannelVideos becomes
    // getChannelVideosNext.
    const std::string suffix = isNext ? "Next" : "";
    if (tab == "Home") return Request{"getChannelHome" + suffix, channel};
    if (tab == "Videos") return Request{"getChannelVideos" + suffix, channel};
    // Playlists and Podcasts hold playlists and name their kind, while Home and Videos keep the
    // default kind, a list of videos.
    if (tab == "Playlists") return Request{"getChannelPlaylists" + suffix, channel, TaskType::GetPlayLists};
    if (tab == "Podcasts") return Request{"getChannelPodcasts" + suffix, channel, TaskType::GetPlayLists};
    return std::nullopt;
}

}  // namespace

std::optional<Request> YoutubeHomeScrollView::FirstPage() const {
    if (IsSignedIn()) return Request{"getHomeFeeds"};
    return Curated("getPlaylist", PlayerPrefsSetting::GetYoutubeHomePlaylist());
}

std::optional<Request> YoutubeHomeScrollView::NextPage() const {
    if (IsSignedIn()) return Request{"getHomeFeedsNext"};
    return Curated("getPlaylistNext", PlayerPrefsSetting::GetYoutubeHomePlaylist());
}

std::string YoutubeHomeScrollView::LocationKey() const {
    // The key changes with the sign-in, so a page of the curated playlist that arrives after the
    // user has signed in is dropped, and the other way round.
    return IsSignedIn() ? "JSHomeList" : "https://www.youtube.com/";
}

void YoutubeHomeScrollView::CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now) {
    // Home has a source both with and without an account, so it reloads on every change of state,
    // where the base would empty the list at a sign-out.
    if (old != now) SetFileListFromDBAndUpdate();
}

YouTubeListView::PageTexts YoutubeHomeScrollView::Texts() const {
    // The curated playlist of a user who is not signed in is read as the 360 list is.
    if (IsSignedIn()) return {};
    // The texts not named here keep their defaults, so the start of a page is logged in the same
    // words either way.
    return {.failure = "GetYouTubeZorvixVideoList Failed", .videos = "GetVideoList"};
}

std::optional<Request> Youtube360ScrollView::FirstPage() const {
    return Curated("getPlaylist", PlayerPrefsSetting::GetYoutube360Playlist());
}

std::optional<Request> Youtube360ScrollView::NextPage() const {
    return Curated("getPlaylistNext", PlayerPrefsSetting::GetYoutube360Playlist());
}

std::string YoutubeSearchScrollView::Query(const std::string& text) {
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // Only the typed text is encoded here; the sort order and the features go in as the manager
    // returns them.
    std::string query = fmt::format("query={}&upload_date=all&type=all&duration=all&sort_by={}",
                                    strings::PercentEncode(text), lists.GetCurrentSortType());
    // The parameter is left out altogether when no feature is chosen.
    if (const std::string features = lists.GetCurrentFeatures(); !features.empty()) query += "&features=" + features;
    return query;
}

void YoutubeSearchScrollView::Awake() {
    YouTubeListView::Awake();
    ActionManager::OnSearchBarVisibleChanged.Subscribe(this, &YoutubeSearchScrollView::SetSearchBarVisible);
    ActionManager::OnCurrentYoutubeTabChanged.Subscribe(this, [this](YoutubeChannelTab tab) {
        if (tab == YoutubeChannelTab::Null) ShowImageBackGroundIfEmpty();
    });
}

void YoutubeSearchScrollView::SetSearchBarVisible(bool isVisible) {
    // The empty-list notice and the spinners lie in the list's area, and move with it.
    Locate(Object(), browser::Below(isVisible ? BarHeight : 0, 0));
}

// Before the first search the term is empty, and it is asked for all the same: the server answers what it has for it.
std::optional<Request> YoutubeSearchScrollView::FirstPage() const {
    return Request{.command = "searchYouTube", .query = Query(SearchContentManager::SearchText)};
}

std::optional<Request> YoutubeSearchScrollView::NextPage() const {
    // The whole query is sent again with the following page, filters included, in place of an id.
    return Request{.command = "searchNext", .query = Query(SearchContentManager::SearchText)};
}

std::string YoutubeSearchScrollView::LocationKey() const {
    // The tags are part of it, so that a page of the same text in another order is dropped.
    return fmt::format("{}#{}", SearchContentManager::SearchText, static_cast<int>(SearchContentManager::SearchTags));
}

YouTubePathScrollView::YouTubePathScrollView(ScrollViewType type, Slots slots, Ref<SceneObject> signInPrompt,
                                             BreadcrumbTrail& trail)
    : YouTubeListView(type, std::move(slots), std::move(signInPrompt), Gate::SignIn), _breadcrumbTrail(trail) {}

void YouTubePathScrollView::Awake() {
    YouTubeListView::Awake();
    _breadcrumbTrail->OnBreadcrumbChosen.Subscribe(this, &YouTubePathScrollView::OnBreadcrumbChosen);
    // Shows the Home crumb from the start, before a path is set.
    SetBreadcrumb();
}

void YouTubePathScrollView::SetCurrentPath(const std::string& path) {
    // Clearing before the path changes raises the generation, so no page of the level being left
    // can enter the new one. The same path given again simply reloads.
    ClearPages();
    _currentFilePath = path;
    SetBreadcrumb();
    SetFileListFromDBAndUpdate();
    LogHelper::Debug("SetCurrentFilePath: {}", path);
}

void YouTubePathScrollView::SetBreadcrumb() {
    _breadcrumbTrail->ClearBreadcrumb();
    // This crumb is given no path, so choosing it leads back to the root through SetCurrentPath.
    _breadcrumbTrail->AddBreadcrumb({.DisplayName = "Home", .DisplayTerm = "Breadcrumb Home"_term});
    if (_currentFilePath.empty()) return;
    std::string cumulative;
    for (const std::string& segment : strings::Split(_currentFilePath, "&&")) {
        // Each crumb carries the path up to its own level: "A&&Playlists&&P" gives "A",
        // "A&&Playlists" and the whole.
        cumulative += segment;
        const auto name = YoutubeManager::subscriptionIdandNameDic.find(segment);
        if (name == YoutubeManager::subscriptionIdandNameDic.end()) {
            // A segment without a known name gets no crumb, but it stays in the accumulated path,
            // so the crumbs after it still lead to the right level.
            LogHelper::Error("{} SetBreadcrumb error:{}", LogName(), segment);
        } else {
            _breadcrumbTrail->AddBreadcrumb({cumulative, name->second});
        }
        cumulative += "&&";
    }
}

void YouTubePathScrollView::OnBreadcrumbChosen(const BreadcrumbData& crumb) {
    LogHelper::Debug("{} OnBreadcrumbChosen data.Path : {}, data.DisplayName:{}", CrumbLogName(), crumb.Path,
                     crumb.DisplayName);
    SetCurrentPath(crumb.Path);
}

void YouTubePathScrollView::CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now) {
    if (old == now) return;
    // Signing in loads the level that the path names now. Signing out, below, returns to the root,
    // so the next sign-in starts there.
    if (now == YouTubeLoginState::SUCCESS) return SetFileListFromDBAndUpdate();
    ClearPages();
    _currentFilePath.clear();
    SetBreadcrumb();
    ShowImageBackGround(false);
}

std::optional<Request> YouTubeSubscriptionChannelScrollView::FirstPage() const {
    // The number of levels picks the request: none lists the channels, one asks for a channel's
    // tabs, two open a tab, and three open a playlist within it.
    if (_currentFilePath.empty()) return Request{"getChannels", "", TaskType::GetChannels};
    const std::vector<std::string> levels = strings::Split(_currentFilePath, "&&");
    if (levels.size() == 1) return Request{"getChannelStatus", levels[0], TaskType::GetChannelStatus};
    if (levels.size() == 3) return Request{"getPlaylist", levels[2]};
    if (levels.size() == 2) {
        // An unknown tab word falls through to the error below, as does a path of more than three
        // levels.
        if (auto tab = ChannelTab(levels[1], levels[0], false)) return tab;
    }
    LogHelper::Error("YouTubeSubscriptionChannelScrollView SetFileListFromDBAndUpdate Exception,_currentFilePath:{}",
                     _currentFilePath);
    return std::nullopt;
}

std::optional<Request> YouTubeSubscriptionChannelScrollView::NextPage() const {
    if (_currentFilePath.empty()) return Request{"getChannelsNext", "", TaskType::GetChannels};
    const std::vector<std::string> levels = strings::Split(_currentFilePath, "&&");
    if (levels.size() == 3) return Request{"getPlaylistNext", levels[2]};
    if (levels.size() == 2) return ChannelTab(levels[1], levels[0], true);
    // A single level has no next page, since the status already brought all tabs.
    return std::nullopt;
}

std::optional<Request> YouTubeYouScrollView::FirstPage() const {
    const std::string& path = _currentFilePath;
    // The root asks nothing, and the base turns to LocalEntries for the five fixed entries.
    if (path.empty()) return std::nullopt;
    const std::vector<std::string> levels = strings::Split(path, "&&");
    const std::string channel = JSPlugin::ChannelId();
    // Covers the user's own channel and its tabs. A deeper path such as "Your
    // Channel&&Playlists&&P" passes on to the playlist request below.
    if (levels[0] == YourChannel && levels.size() <= 2) {
        // The path holds only the words "Your Channel", so the real id is needed from the plugin;
        // without it nothing is asked.
        if (channel.empty()) {
            LogHelper::Error("_channelID is null");
            return std::nullopt;
        }
        if (levels.size() == 1) return Request{"getChannelStatus", channel, TaskType::GetChannelStatus};
        if (auto tab = ChannelTab(levels[1], channel, false)) return tab;
        LogHelper::Error(
            "YouTubeSubscriptionChannelScrollView SetFileListFromDBAndUpdate Exception,_currentFilePath:{}", path);
        return std::nullopt;
    }
    // The last level is the playlist's id: "Playlists&&P" asks for P.
    if (levels.size() > 1) return Request{"getPlaylist", levels.back()};
    if (path == "History") return Request{"getHistory"};
    if (path == "Liked Videos") return Request{"getLikedVideos"};
    if (path == "Watch Later") return Request{"getWatchLater"};
    if (path == "Playlists") return Request{"getPlaylists", "", TaskType::GetPlayLists};
    LogHelper::Error("YouTubeYouScrollView SetFileListFromDBAndUpdate exception:{}", path);
    return std::nullopt;
}

std::optional<Request> YouTubeYouScrollView::NextPage() const {
    const std::string& path = _currentFilePath;
    const std::vector<std::string> levels = strings::Split(path, "&&");
    // Must come before levels[0] is read, as an empty path names no entry.
    if (path.empty()) return std::nullopt;
    if (levels[0] == YourChannel) {
        const std::string channel = JSPlugin::ChannelId();
        if (levels.size() != 2 || channel.empty()) return std::nullopt;
        return ChannelTab(levels[1], channel, true);
    }
    if (levels.size() > 1) return Request{"getPlaylistNext", levels.back()};
    if (path == "History") return Request{"getHistoryNext"};
    if (path == "Liked Videos") return Request{"getLikedVideosNext"};
    if (path == "Watch Later") return Request{"getWatchLaterNext"};
    return std::nullopt;
}

RecordList YouTubeYouScrollView::LocalEntries() const {
    RecordList entries;
    // The base also calls this when FirstPage refuses a path it cannot serve; the list then stays
    // empty instead of showing the root's entries at a deeper level.
    if (!_currentFilePath.empty()) return entries;
    for (const std::string_view name : {YourChannel, std::string_view("History"), std::string_view("Liked Videos"),
                                        std::string_view("Watch Later"), std::string_view("Playlists")}) {
        auto entry = std::make_shared<YouTubeDirectoryFileInfo>();
        // The words here must equal those that FirstPage and NextPage compare with; the order of
        // the loop is the order in which the entries are listed.
        entry->PathOrUrl = std::string(name);
        entry->SetFileName(YouTubeEntryName(name));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace RidizuZO
