#pragma once

#include <optional>

#include "platform/scene/Routine.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"
#include "youtube/YouTubeAccount.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// A tab of the YouTube channel: Home or 360. Clicking the current one scrolls its list to the top.
class YoutubeTabButton final : public GroupSpriteButtonBehaviour<YoutubeChannelTab> {
public:
    explicit YoutubeTabButton(YoutubeChannelTab tab) : GroupSpriteButtonBehaviour(tab) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    YoutubeChannelTab GetCurrentType() override;
    void SetCurrentType() override;
};

/// A tab of the subscriptions channel: all videos or the channels. It shows its page while it is current.
class YouTubeSubscriptionTabButton final : public GroupSpriteButtonBehaviour<YoutubeSubscriptionTab> {
public:
    YouTubeSubscriptionTabButton(YoutubeSubscriptionTab tab, SceneObject& page)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void SetButtonStatus() override;
    YoutubeSubscriptionTab GetCurrentType() override;
    void SetCurrentType() override;

    Ref<SceneObject> _currentRoot;
};

/// The account button, in the three YouTube channels: signed out it opens the sign-in panel, signed in its menu, whose
/// entry asks before signing out. While signed in it shows the account's picture in place of its icon, once that has
/// been downloaded.
class YouTubeUserButton final : public SpriteButtonWithTipBehaviour {
public:
    YouTubeUserButton(Image& picture, SceneObject& menu, SpriteButton& signOut)
        : _picture(picture), _settingMenu(menu), _youTubeSignOutButton(signOut) {}

    void ShowMenu(bool show);

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    void ChannelTest();
    void ChangeThumbnial(YouTubeLoginState old, YouTubeLoginState now);
    bool ShowsPicture() const;
    platform::Routine DownloadPicture();

    Ref<Image> _picture;
    Ref<SceneObject> _settingMenu;
    Ref<SpriteButton> _youTubeSignOutButton;
    bool _isDownloading = false;
};

/// Opens the settings of the list on show: the search filters while the search results show, else the order of the
/// YouTube lists. It shows in the three YouTube channels.
class YoutubeSettingButton final : public SpriteButtonWithTipBehaviour {
public:
    YoutubeSettingButton(SceneObject& searchMenu, SceneObject& homeMenu)
        : _searchSettingMenu(searchMenu), _homeSettingsMenu(homeMenu) {}

    void HideMenus();

private:
    void Awake() override;
    void OnButtonClicked() override;
    void ChannelTest();

    Ref<SceneObject> _searchSettingMenu;
    Ref<SceneObject> _homeSettingsMenu;
    std::optional<ScrollViewType> _shownFor;  // The list whose settings the menus were last for.
};

/// One order of the YouTube lists. The site orders them itself, so in the YouTube channels the choice rests.
class YoutubeSortTypeButton final : public GroupSpriteButtonBehaviour<YoutubeSortType> {
public:
    explicit YoutubeSortTypeButton(YoutubeSortType order) : GroupSpriteButtonBehaviour(order) {}

private:
    void OnEnable() override;
    YoutubeSortType GetCurrentType() override;
    void SetCurrentType() override;
};

/// Opens the search tab and selects its bar; it shows in the YouTube channel only. It rests, with its child
/// "DisableTip" shown, where YouTube is not available.
class StartSearchButton final : public SpriteButtonWithTipBehaviour {
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    void ChannelTest();
    /// Disabled, with its tip, while the account may not search.
    void ShowLock();

    Ref<SceneObject> _disableTip;
};

/// One filter of the search: an order, of which one is always chosen, or a feature, which toggles.
class SearchTagButton final : public SpriteButtonBehaviour {
public:
    explicit SearchTagButton(SearchTag tag) : _tag(tag) {}

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    void Refresh();
    platform::Routine RefreshNextFrame();

    SearchTag _tag;
};

/// Closes the search bar and keeps the results, which move up into its room.
class SearchBarCloseButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// On the search bar, so that it has Back while the bar shows: Back deselects a selected bar, and then closes it as
/// the close button does.
class YouTubeSearchBarScript final : public BackEventBehaviour {
    bool OnBackButtonClick() override;
};

/// Reloads the subscribed channels or the "You" list, whichever is on show.
class JSYouTubeRefreshScript final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
