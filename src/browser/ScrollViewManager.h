#pragma once

#include <map>
#include <string_view>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Event.h"

namespace RidizuZO {

/// The middle of the browser: which list is current, and which tab is chosen in each channel. Main thread only.
/// Every setter does nothing when it is given the value that it has.
class ScrollViewManager final : public SceneSingleton<ScrollViewManager> {
public:
    using ChannelPanels = std::map<ChannelType, Ref<SceneObject>>;

    ScrollViewManager(ChannelPanels panels, Ref<SceneObject> middleBlackMask);

    /// A plain value: setting it shows and loads nothing.
    ScrollViewType CurScrollViewType() const { return _curScrollViewType; }
    void SetCurScrollViewType(ScrollViewType type) { _curScrollViewType = type; }

    /// The list that a channel shows, given its tab.
    ScrollViewType ScrollViewOf(ChannelType channel) const;
    /// These two are the channel list's way of entering a channel.
    void SetScrollViewByChannel(ChannelType channel) { SetCurScrollViewType(ScrollViewOf(channel)); }
    void ShowCorrespondView(ChannelType channel);

    /// Choosing a tab makes its list the current one. These two also reload it.
    HomeChannelTab CurrentHomeChannelTab() const { return _currentHomeChannelTab; }
    void SetCurrentHomeChannelTab(HomeChannelTab tab);
    HideChannelTab CurrentHideTab() const { return _currentHideTab; }
    void SetCurrentHideTab(HideChannelTab tab);

    /// `Null` stands for the search results.
    YoutubeChannelTab CurrentYoutubeTab() const { return _currentYoutubeTab; }
    void SetCurrentYoutubeTab(YoutubeChannelTab tab);
    YoutubeSubscriptionTab CurrentYoutubeSubscriptionTab() const { return _currentYoutubeSubscriptionTab; }
    void SetCurrentYoutubeSubscriptionTab(YoutubeSubscriptionTab tab);
    QuillcastFileTab CurrentQuillcastFileTab() const { return _currentQuillcastFileTab; }
    void SetCurrentQuillcastFileTab(QuillcastFileTab tab);
    Event<QuillcastFileTab> OnQuillcastFileTabChanged;

    /// The page of the settings panel.
    GlobalPageType CurrentGlobalPage() const { return _currentGlobalPage; }
    void SetCurrentGlobalPage(GlobalPageType page);

    /// Both are kept in the settings, and put the current list into the new order.
    YoutubeSortType CurrentYoutubeSortType() const { return _curYoutubeSortType; }
    void SetCurrentYoutubeSortType(YoutubeSortType order);
    PubRoomSortType CurrentPubRoomSortType() const { return _curPubRoomSortType; }
    void SetCurrentPubRoomSortType(PubRoomSortType order);

    /// The pinned folders, hidden ones included, as the library has them now.
    static RecordList GetShortCutFile();
    static bool IsShortCutDirectory(std::string_view path);

    void ShowMiddleBlackMask(bool show);

    /// Each does nothing unless the user is signed out, respectively signed in.
    void ShowYouTubeLoginUI();
    void ShowYouTubeSignOutUI();
    void HideYoutubeLoginUI();

private:
    void SingletonAwake() override;
    void Start() override;

    ChannelPanels _panels;
    Ref<SceneObject> _middleBlackMask;

    ScrollViewType _curScrollViewType = ScrollViewType::AllFiles;
    HomeChannelTab _currentHomeChannelTab = HomeChannelTab::AllFiles;
    HideChannelTab _currentHideTab = HideChannelTab::AllFiles;
    YoutubeChannelTab _currentYoutubeTab = YoutubeChannelTab::Home;
    YoutubeSubscriptionTab _currentYoutubeSubscriptionTab = YoutubeSubscriptionTab::AllVideos;
    QuillcastFileTab _currentQuillcastFileTab = QuillcastFileTab::AllFiles;
    GlobalPageType _currentGlobalPage = GlobalPageType::General;
    YoutubeSortType _curYoutubeSortType = YoutubeSortType::Default;
    PubRoomSortType _curPubRoomSortType = PubRoomSortType::Data;
};

}  // namespace RidizuZO
