#include "youtube/views/YouTubeButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Textures.h"
#include "platform/ui/graphics/Image.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/UIAnimations.h"
#include "youtube/JSPlugin.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YoutubeManager.h"

namespace RidizuZO {
namespace {

FileScrollViewManager& Lists() {
    return *FileScrollViewManager::Singleton();
}

ScrollViewManager& Browser() {
    return *ScrollViewManager::Singleton();
}

/// A tab that is made current while its list is idle and empty fills it.
void FillCurrentIfEmpty() {
    const ScrollViewType list = Browser().CurScrollViewType();
    Lists().HandleScrollViewDisplay(list);
}

ChannelType Channel() {
    const ChannelScrollViewManager* channels = ChannelScrollViewManager::Singleton();
    return channels ? channels->CurChannelType() : ChannelType::Home;
}

bool IsYouTubeChannel() {
    const ChannelType channel = Channel();
    return channel == ChannelType::Youtube || channel == ChannelType::YouTubeSubscription ||
           channel == ChannelType::YouTubeYou;
}

bool Signed() {
    return JSPlugin::CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS;
}

}  // namespace

void YoutubeTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentYoutubeTabChanged.Subscribe(this, &YoutubeTabButton::SetButtonStatus);
}

void YoutubeTabButton::OnButtonClicked() {
    if (GetCurrentType() == Value()) {
        Lists().MoveToTopAnimation(Value() == YoutubeChannelTab::Home ? ScrollViewType::YoutubeHome
                                                                      : ScrollViewType::Youtube360);
    }
    GroupSpriteButtonBehaviour::OnButtonClicked();
}

YoutubeChannelTab YoutubeTabButton::GetCurrentType() {
    return Browser().CurrentYoutubeTab();
}

void YoutubeTabButton::SetCurrentType() {
    Browser().SetCurrentYoutubeTab(Value());
    FillCurrentIfEmpty();
}

void YouTubeSubscriptionTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentSubscriptionTabChanged.Subscribe(this, &YouTubeSubscriptionTabButton::SetButtonStatus);
}

void YouTubeSubscriptionTabButton::OnButtonClicked() {
    if (GetCurrentType() == Value()) {
        Lists().MoveToTopAnimation(Value() == YoutubeSubscriptionTab::Channles
                                       ? ScrollViewType::YoutubeSubscriptionChannels
                                       : ScrollViewType::YoutubeSubscriptionVideos);
    }
    GroupSpriteButtonBehaviour::OnButtonClicked();
}

void YouTubeSubscriptionTabButton::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    _currentRoot->SetActive(GetCurrentType() == Value());
}

YoutubeSubscriptionTab YouTubeSubscriptionTabButton::GetCurrentType() {
    return Browser().CurrentYoutubeSubscriptionTab();
}

void YouTubeSubscriptionTabButton::SetCurrentType() {
    Browser().SetCurrentYoutubeSubscriptionTab(Value());
    FillCurrentIfEmpty();
}

void YouTubeUserButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    _picture->Object().Parent()->SetActive(false);
    _settingMenu->SetActive(false);
    YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(this, &YouTubeUserButton::ChangeThumbnial);
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &YouTubeUserButton::ChannelTest);
    _youTubeSignOutButton->OnButtonClicked.Subscribe(this, [this] {
        Browser().ShowYouTubeSignOutUI();
        ShowMenu(false);
    });
    ChannelTest();
}

void YouTubeUserButton::ChannelTest() {
    Object().SetActive(IsYouTubeChannel());
}

void YouTubeUserButton::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    // A sign-in while the button was away has no picture yet.
    if (!ShowsPicture() && Signed() && !_isDownloading) StartRoutine(DownloadPicture());
}

bool YouTubeUserButton::ShowsPicture() const {
    return _picture->Object().Parent()->IsActiveSelf();
}

void YouTubeUserButton::ChangeThumbnial(YouTubeLoginState old, YouTubeLoginState now) {
    if (old == now) return;
    if (now != YouTubeLoginState::SUCCESS) {
        _picture->Object().Parent()->SetActive(false);
        ShowMenu(false);
    } else if (Object().IsActive() && !_isDownloading) {
        StartRoutine(DownloadPicture());
    }
}

Routine YouTubeUserButton::DownloadPicture() {
    _isDownloading = true;
    const auto done = [this] { _isDownloading = false; };
    co_await Until([] { return YoutubeManager::accountThumbnial.has_value() || !Signed(); });
    if (!YoutubeManager::accountThumbnial || !YoutubeManager::IsWebAddress(YoutubeManager::accountThumbnial->Url)) {
        done();
        co_return;
    }
    auto request = HelperScript::HttpRequest(YoutubeManager::accountThumbnial->Url);
    co_await Until([&] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    done();
    std::shared_ptr<Texture> texture;
    try {
        const std::string bytes = request.get();
        texture = HelperScript::Bytes2Texture2D(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
        LogHelper::Warning("Download accountThumbnial Request Failed: {}", error.what());
        co_return;
    }
    if (!texture) {
        LogHelper::Warning("Sprite Create YouTube Account Failed");
        co_return;
    }
    if (!Signed()) co_return;
    _picture->SetTexture(std::move(texture));
    _picture->Object().Parent()->SetActive(true);
}

void YouTubeUserButton::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    if (Signed()) {
        ShowMenu(!_settingMenu->IsActiveSelf());
    } else {
        Browser().ShowYouTubeLoginUI();
    }
}

void YouTubeUserButton::ShowMenu(bool show) {
    if (show == _settingMenu->IsActiveSelf()) return;
    UIAnimations& animation = _settingMenu->Require<UIAnimations>();
    show ? animation.AppearAnimation() : animation.DisAppearAnimation();
    _spriteButton->SetIsSelected(show);
}

void YoutubeSettingButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    _searchSettingMenu->SetActive(false);
    _homeSettingsMenu->SetActive(false);
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &YoutubeSettingButton::ChannelTest);
    ChannelTest();
}

void YoutubeSettingButton::ChannelTest() {
    // A change of a search filter refreshes the buttons too, and must leave its menu open.
    const ScrollViewType list = Browser().CurScrollViewType();
    if (std::exchange(_shownFor, list) != list) HideMenus();
    Object().SetActive(IsYouTubeChannel());
}

void YoutubeSettingButton::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    const bool isSearch = Browser().CurScrollViewType() == ScrollViewType::YoutubeSearch;
    SceneObject& menu = isSearch ? *_searchSettingMenu : *_homeSettingsMenu;
    if (!menu.IsActiveSelf()) {
        menu.Require<UIAnimations>().AppearAnimation();
        _spriteButton->SetIsSelected(true);
    } else {
        HideMenus();
    }
    if (isSearch) SearchContentManager::OnDeSelect();
}

void YoutubeSettingButton::HideMenus() {
    for (SceneObject* menu : {&*_searchSettingMenu, &*_homeSettingsMenu})
        if (menu->IsActive()) menu->Require<UIAnimations>().DisAppearAnimation();
    if (_spriteButton) _spriteButton->SetIsSelected(false);
}

void YoutubeSortTypeButton::OnEnable() {
    GroupSpriteButtonBehaviour::OnEnable();
    if (IsYouTubeChannel()) Object().Require<SpriteButton>().SetDisabled(true);
}

YoutubeSortType YoutubeSortTypeButton::GetCurrentType() {
    return Browser().CurrentYoutubeSortType();
}

void YoutubeSortTypeButton::SetCurrentType() {
    Browser().SetCurrentYoutubeSortType(Value());
}

void StartSearchButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    _disableTip = Object().Find("DisableTip");
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &StartSearchButton::ChannelTest);
    ChannelTest();
}

void StartSearchButton::ChannelTest() {
    Object().SetActive(Channel() == ChannelType::Youtube);
    // Each visit of the channel shows the lock as it is now.
    if (Object().IsActiveSelf()) ShowLock();
}

void StartSearchButton::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    ShowLock();
}

void StartSearchButton::ShowLock() {
    const bool isLocked = MainProcedure::Singleton() && MainProcedure::Singleton()->IsSubAccount;
    _spriteButton->SetDisabled(isLocked);
    if (_disableTip) _disableTip->SetActive(isLocked);
}

void StartSearchButton::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    Browser().SetCurrentYoutubeTab(YoutubeChannelTab::Null);
    SearchContentManager::ShowSearchBar();
    SearchContentManager::OnSelect();
}

void SearchTagButton::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &SearchTagButton::Refresh);
}

void SearchTagButton::OnEnable() {
    SpriteButtonBehaviour::OnEnable();
    // After the button's own enabling, which paints it at rest.
    StartRoutine(RefreshNextFrame());
}

Routine SearchTagButton::RefreshNextFrame() {
    co_await NextFrame();
    Refresh();
}

void SearchTagButton::Refresh() {
    // The filters apply to the search results alone.
    _spriteButton->SetDisabled(Browser().CurScrollViewType() != ScrollViewType::YoutubeSearch, false);
    _spriteButton->SetIsSelected(SearchContentManager::IsSearchTagContain(_tag), true);
}

void SearchTagButton::OnButtonClicked() {
    constexpr SearchTag Orders = SearchTag::Relevance | SearchTag::Date | SearchTag::View;
    const bool isOn = HasFlag(Orders, _tag) || !SearchContentManager::IsSearchTagContain(_tag);
    SearchContentManager::SetCurrentSearchTag(_tag, isOn);
    Refresh();
}

void SearchBarCloseButton::OnButtonClicked() {
    SearchContentManager::CloseSearchBar();
}

bool YouTubeSearchBarScript::OnBackButtonClick() {
    if (SearchContentManager::IsSelected) {
        SearchContentManager::OnDeSelect();
    } else {
        SearchContentManager::CloseSearchBar();
    }
    return true;
}

void JSYouTubeRefreshScript::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    const ScrollViewType list = Browser().CurScrollViewType();
    if (list == ScrollViewType::YoutubeSubscriptionChannels || list == ScrollViewType::YouTubeYou) {
        Lists().SetFileListFromDBAndUpdate(list);
    } else {
        LogHelper::Error("JSYouTubeRefreshScript failed currentScrollView:{}", list);
    }
}

}  // namespace RidizuZO
