#include "youtube/views/YouTubeButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Textures.h"
#include "platform/ui/graphics/Image.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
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
    SpriteButtonBehaviour::Awake();
    _picture->Object().Parent()->SetActive(false);
    YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(this, &YouTubeUserButton::ChangeThumbnial);
}

void YouTubeUserButton::ChangeThumbnial(YouTubeLoginState old, YouTubeLoginState now) {
    if (old == now) return;
    if (now == YouTubeLoginState::SUCCESS) {
        StartRoutine(DownloadPicture());
    } else {
        _picture->Object().Parent()->SetActive(false);
    }
}

Routine YouTubeUserButton::DownloadPicture() {
    co_await Until([] { return YoutubeManager::accountThumbnial.has_value() || !Signed(); });
    if (!YoutubeManager::accountThumbnial || !YoutubeManager::IsWebAddress(YoutubeManager::accountThumbnial->Url))
        co_return;
    auto request = HelperScript::HttpRequest(YoutubeManager::accountThumbnial->Url);
    co_await Until([&] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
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
    if (JSPlugin::CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS) {
        Browser().ShowYouTubeSignOutUI();
    } else {
        Browser().ShowYouTubeLoginUI();
    }
}

void StartSearchButton::OnEnable() {
    SpriteButtonBehaviour::OnEnable();
    const bool isLocked = MainProcedure::Singleton() && MainProcedure::Singleton()->IsSubAccount;
    _spriteButton->SetDisabled(isLocked);
    if (SceneObject* tip = Object().Find("DisableTip")) tip->SetActive(isLocked);
}

void StartSearchButton::OnButtonClicked() {
    Browser().SetCurrentYoutubeTab(YoutubeChannelTab::Null);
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
    _spriteButton->SetIsSelected(SearchContentManager::IsSearchTagContain(_tag), true);
}

void SearchTagButton::OnButtonClicked() {
    constexpr SearchTag Orders = SearchTag::Relevance | SearchTag::Date | SearchTag::View;
    const bool isOn = HasFlag(Orders, _tag) || !SearchContentManager::IsSearchTagContain(_tag);
    SearchContentManager::SetCurrentSearchTag(_tag, isOn);
    Refresh();
}

void SearchBarCloseButton::OnButtonClicked() {
    SearchContentManager::OnDeSelect();
    Browser().SetCurrentYoutubeTab(YoutubeChannelTab::Home);
    FillCurrentIfEmpty();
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
