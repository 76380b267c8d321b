#include "youtube/views/YouTubeAccountPanels.h"

#include "browser/TemplateParts.h"
#include "foundation/LogHelper.h"
#include "platform/core/Strings.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Desktop.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "youtube/JSPlugin.h"
#include "youtube/YoutubeManager.h"

namespace RidizuZO {

using namespace theme;

void YouTubeLoginMananger::Awake() {
    _popupAnimation = Object().Require<PopupAnimation>();
    _slots.copyCodeButton->OnButtonClicked.Subscribe(this, &YouTubeLoginMananger::Copy);
    _slots.browserButton->OnButtonClicked.Subscribe(this, &YouTubeLoginMananger::OpenBrowser);
    _slots.cancelButton->OnButtonClicked.Subscribe(this, &YouTubeLoginMananger::HideYouTubeLoginUI);
    YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(this, [this] { Refresh(); });
    YouTubeAccount::OnShowLoginUI.Subscribe(this, [this](bool show) {
        if (show) return ShowYouTubeLoginUI();
        HideYouTubeLoginUI();
    });
    Refresh();
}

void YouTubeLoginMananger::OnEnable() {
    Refresh();
}

void YouTubeLoginMananger::ShowYouTubeLoginUI() {
    _popupAnimation->PopAnimation();
    if (JSPlugin* server = JSPlugin::Singleton()) server->SignIn();
}

void YouTubeLoginMananger::HideYouTubeLoginUI() {
    if (Object().IsActive()) _popupAnimation->UnPopAnimation();
}

void YouTubeLoginMananger::Refresh() {
    const JSPlugin* server = JSPlugin::Singleton();
    const std::string code = server ? server->CurrentCode() : "";
    const std::string url = server ? server->BrowserUrl() : "";
    _slots.codeText->SetText(code);
    _slots.browserUrlText->SetText(url);
    _slots.copyImage->SetActive(!code.empty());
    _slots.browserButton->SetDisabled(!platform::strings::ToLower(url).starts_with("https://"));
    // The waiting text covers the code until there is one, and is gone once there is: a fade that a later refresh
    // or a hidden panel cut short would leave it showing through.
    SceneObject& cover = _slots.cover->Object();
    if (code.empty()) {
        _coverFade.Kill();
        cover.SetActive(true);
        _slots.cover->SetAlpha(1);
    } else if (!Object().IsActive()) {
        _coverFade.Kill();
        cover.SetActive(false);
    } else if (cover.IsActiveSelf() && !_coverFade.IsActive()) {
        _coverFade = TweenAlpha(*_slots.cover, 0, 0.1f).OnComplete([this] { _slots.cover->Object().SetActive(false); });
    }
}

void YouTubeLoginMananger::Copy() {
    _currentCode = _slots.codeText->GetText();
    platform::clipboard::Set(_currentCode);
    TipsManager::Singleton()->ShowTips("Copy Success"_term, TipLevel::Normal);
}

void YouTubeLoginMananger::OpenBrowser() {
    // Only a secure page of the site's sign-in goes to the system's browser.
    const std::string url = _slots.browserUrlText->GetText();
    if (!platform::strings::ToLower(url).starts_with("https://")) {
        LogHelper::Warning("The YouTube sign-in address is not https, and is not opened: {}", url);
        return;
    }
    if (!platform::desktop::OpenUrl(url)) LogHelper::Warning("The YouTube sign-in address could not be opened");
}

void YouTubeSignOutMananger::Awake() {
    _popupAnimation = Object().Require<PopupAnimation>();
    _cancelButton->OnButtonClicked.Subscribe(this, &YouTubeSignOutMananger::HideYouTubeSignOutUI);
    _sureButton->OnButtonClicked.Subscribe(this, [this] {
        if (JSPlugin* server = JSPlugin::Singleton()) server->SignOut();
        HideYouTubeSignOutUI();
    });
    YouTubeAccount::OnShowSignOutUI.Subscribe(this, &YouTubeSignOutMananger::ShowYouTubeSignOutUI);
}

void YouTubeSignOutMananger::ShowYouTubeSignOutUI() {
    _popupAnimation->PopAnimation();
}

void YouTubeSignOutMananger::HideYouTubeSignOutUI() {
    if (Object().IsActive()) _popupAnimation->UnPopAnimation();
}

namespace {

/// Wide enough for its three buttons side by side in every language.
constexpr float SignInWidth = 800;

}  // namespace

void BuildYouTubeAccountPanels(SceneObject& browser) {
    SceneObject& login = Area(browser, "YouTubeLogin");
    const DialogParts dialog = AsDialog(login, "YouTube Login Title"_term, SignInWidth);
    YouTubeLoginMananger::Slots slots;
    Paragraph(dialog.body, "Steps", Caption("YouTube Login Steps"_term, "YouTube"));
    slots.browserUrlText = Label(dialog.body, "BrowserUrl", {}, {.size = {Fill}}, {.style = Strong.In(Accent)});
    SceneObject& codeBox =
        Box(dialog.body, "CodeBox", {.size = {Fill, 96}}, {.color = Control, .radius = Radius}).Object();
    slots.codeText = Label(codeBox, "Code", {}, Whole, {.style = Display, .align = TextAlign::Center});
    slots.copyImage = Icon(codeBox, "CopyMark", "content_copy"_icon,
                           {.size = {IconSmall}, .anchor = Anchor::Right, .margin = {Gap, 0}}, TextMuted)
                          .Object();
    SceneObject& cover = Box(codeBox, "Cover", Whole, {.color = Control, .radius = Radius}).Object();
    slots.cover = cover.Add<CanvasGroup>();
    Label(cover, "Waiting", "YouTube Login Waiting"_term, Whole, {.style = Detail, .align = TextAlign::Center});
    slots.cancelButton = TextButton(dialog.buttons, "YouTubeLoginCancel", "Browser Cancel"_term);
    slots.copyCodeButton = TextButton(dialog.buttons, "YouTubeLoginCopy", "YouTube Login Copy"_term);
    slots.browserButton =
        TextButton(dialog.buttons, "YouTubeLoginOpen", "YouTube Login Open"_term, {}, {.style = ButtonStyle::Primary});
    login.Add<YouTubeLoginMananger>(std::move(slots));
    browser::HideOnceAwake(login);  // It wakes with the browser, to follow the sign-in from the start.

    SceneObject& signOut = Area(browser, "YouTubeSignOut");
    const DialogParts confirm = AsDialog(signOut, "YouTube Sign Out Title"_term);
    Paragraph(confirm.body, "Text", "YouTube Sign Out Text"_term);
    SpriteButton& cancel = TextButton(confirm.buttons, "YouTubeSignOutCancel", "Browser Cancel"_term);
    SpriteButton& sure =
        TextButton(confirm.buttons, "YouTubeSignOutSure", "YouTube Sign Out"_term, {}, {.style = ButtonStyle::Danger});
    signOut.Add<YouTubeSignOutMananger>(cancel, sure);
    browser::HideOnceAwake(signOut);
}

}  // namespace RidizuZO
