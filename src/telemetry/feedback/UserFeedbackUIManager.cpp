/*
 * Drives a feedback form with an email, a category, a detail and free text, from opening it to
 * handing the message to SendRequest. Keys arrive as keyboard events and go to the email or the
 * content, whichever border OnSelectedFieldChanged last lit. Edits end in
 * SetMenu2AndSureButtonStatus, which applies CanSendEmail to the submit button; the email's format
 * is checked later, in SubmitFeedback. Choosing a category rebuilds the detail menu and clears the
 * detail. Cancelling first lets the form panel close and then may ask for confirmation.
 */
#include "telemetry/UserFeedbackUIManager.h"

#include "foundation/ActionManager.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Pattern.h"
#include "platform/core/Utf8.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/feedback/FeedbackKeyboard.h"

namespace RidizuZO {
namespace {

// Limits for DrawTail: the email is held to 420 in preferred width, the content to 136 in
// preferred height.
constexpr float EmailWidth = 210 * 2;
constexpr float ContentHeight = 68 * 2;
constexpr float KeyboardFade = 0.2f;
constexpr std::string_view Menu2Path = "UserfeedbackMenu2ButtonMenu/UserfeedbackMenu2Button";

/// Drops the first characters of what is drawn until it fits, so that the end of a long text stays in view.
void DrawTail(Text& text, const std::string& value, bool byWidth, float limit) {
    // Only this copy is shortened; the caller's stored string keeps its full text. If "abcd" is
    // too wide and "bcd" fits, "bcd" is drawn. The loop also stops at an empty string, so a limit
    // that nothing fits cannot hold it forever.
    std::string shown = value;
    text.SetText(shown);
    while (!shown.empty() && (byWidth ? text.PreferredWidth() : text.PreferredHeight()) > limit) {
        shown = std::string(utf8::Substring(shown, 1, utf8::Length(shown)));
        text.SetText(shown);
    }
}

// Removes one whole character, not one byte: "né" takes three bytes and becomes "n". Empty text is
// returned as it is, because length - 1 would wrap around in an unsigned type.
std::string PopLast(const std::string& text) {
    const std::size_t length = utf8::Length(text);
    return length == 0 ? text : std::string(utf8::Substring(text, 0, length - 1));
}

}  // namespace

// "--" stands for no detail chosen; CanSendEmail compares the key with it.
UserFeedbackUIManager::UserFeedbackUIManager(Slots slots) : _slots(std::move(slots)), _menu2String(std::string("--")) {}
UserFeedbackUIManager::~UserFeedbackUIManager() = default;

bool UserFeedbackUIManager::IsAvailable() {
    return !PlayerPrefsSetting::GetHelpDeskAddress().empty();
}

// Reuses the form if one exists, and then does not look at the help desk address again. Otherwise
// the form is built under the parent of the interface object, and nothing happens if either of
// those is missing.
void UserFeedbackUIManager::ShowForm() {
    if (auto* form = Singleton()) return form->Show();
    if (!IsAvailable()) return;
    auto* interface = InterfaceAnimation::Singleton();
    SceneObject* parent = interface ? interface->Object().Parent() : nullptr;
    if (!parent) return;
    parent->AddChild("UserFeedBackUI", BuildUserFeedbackUI);
}

void UserFeedbackUIManager::SingletonAwake() {
    ActionManager::OnQuillcastVideoPlay.Subscribe(this, &UserFeedbackUIManager::OnQuillcastVideoPlay);
}

// The first status call runs before the stored email is loaded, and SetEmailText does not refresh
// the buttons itself. BuildMenu2 ends with another status call, so it has to come after the email
// is set.
void UserFeedbackUIManager::Start() {
    if (FeedbackKeyboard* keyboard = _slots.keyboard.Get()) {
        keyboard->OnVRKeyboardButtonDown.Subscribe(this, &UserFeedbackUIManager::OnKeyText);
        keyboard->OnBackspaceKeyClick.Subscribe(this, &UserFeedbackUIManager::OnBackspace);
        keyboard->OnEnterKeyClick.Subscribe(this, &UserFeedbackUIManager::OnEnter);
        keyboard->OnKeyboardHide.Subscribe(this, &UserFeedbackUIManager::OnKeyboardHidden);
        keyboard->OnAccentChosen.Subscribe(this, &UserFeedbackUIManager::OnAccentChosen);
    }
    SetMenu2AndSureButtonStatus();
    SetEmailText(PlayerPrefsSetting::GetEmailStrFromDB());
    // Setting a text to its own value redraws it, or shows the tip when it is empty.
    SetContentText(_contentStr);
    BuildMenu2();
    InitHelpDesk();
}

void UserFeedbackUIManager::OnEnable() {
    ActionManager::OnBackButtonDown.Subscribe(this, &UserFeedbackUIManager::OnBackButtonClick);
}

void UserFeedbackUIManager::OnDisable() {
    ActionManager::OnBackButtonDown.Unsubscribe(this, &UserFeedbackUIManager::OnBackButtonClick);
}

bool UserFeedbackUIManager::IsShown() const {
    return _slots.panel && _slots.panel->IsActiveSelf();
}

void UserFeedbackUIManager::Show() {
    Object().SetActive(true);
    _slots.panel->Require<PopupAnimation>().PopAnimation();
    SetEmailText(_emailStr);
    SetContentText(_contentStr);
}

// Puts away the keyboard and the panel but keeps what was entered; clearing is left to ResetForm.
void UserFeedbackUIManager::Hide() {
    ShowKeyboard(false);
    _slots.panel->SetActive(false);
}

// Choosing the same category again returns early, so the chosen detail survives. For a new one,
// _menu1Type must be set before BuildMenu2, which switches on it, and the old detail goes back to
// "--" because it belonged to the other category.
void UserFeedbackUIManager::SetMenu1Type(UserFeedbackMenu1 category) {
    if (category == _menu1Type) return;
    _menu1Type = category;
    _menu2String = Term(std::string("--"));
    BuildMenu2();
    SetMenu2AndSureButtonStatus();
    OnSelectedFieldChanged(SelectedFieldType::None);
}

void UserFeedbackUIManager::SetMenu2String(const Term& detail) {
    if (detail == _menu2String) return;
    _menu2String = detail;
    SetMenu2AndSureButtonStatus();
    OnSelectedFieldChanged(SelectedFieldType::None);
}

void UserFeedbackUIManager::BuildMenu2() {
    // The button is made on the first call and reused afterwards; only the component that fills it
    // changes with the category.
    SceneObject* button = _slots.menu2Slot->Find(Menu2Path);
    if (!button)
        button = &Popdown(*_slots.menu2Slot, "UserfeedbackMenu2Button", {.size = {Fill, theme::Target}}).Object();
    // Menu2() returns the first match among the components, so the previous menu is told to go
    // before the next is added.
    if (IMenu2Interface* previous = Menu2()) previous->DestroyMenu2();
    switch (_menu1Type) {
        case UserFeedbackMenu1::NoFileAccess: button->Add<UserFeedbackNoFileAccessManager>(); break;
        case UserFeedbackMenu1::VideoPlaybackIssue: button->Add<UserFeedbackVideoPlayIssueManager>(); break;
        case UserFeedbackMenu1::VersionUpdate: button->Add<UserFeedbackVersionIssueManager>(); break;
        case UserFeedbackMenu1::AppCrash: button->Add<UserFeedbackAppCrashManager>(); break;
        default: button->Add<BaseUserFeedbackMenu2Manager<Menu2None>>(); break;
    }
    SetMenu2AndSureButtonStatus();
}

// Searches by interface because the concrete component type differs with the category. Null until
// BuildMenu2 has made the button.
IMenu2Interface* UserFeedbackUIManager::Menu2() const {
    SceneObject* menu = _slots.menu2Slot->Find(Menu2Path);
    if (!menu) return nullptr;
    for (const auto& component : menu->Components()) {
        if (auto* second = dynamic_cast<IMenu2Interface*>(component.get())) return second;
    }
    return nullptr;
}

// The one place where the selection changes, so borders, icon, detail menu and keyboard stay in
// step. The email border is more than decoration: OnKeyText, OnBackspace and OnAccentChosen read
// its active state to pick their target.
void UserFeedbackUIManager::OnSelectedFieldChanged(SelectedFieldType field) {
    _selected = field;
    if (field != SelectedFieldType::Menu2) {
        if (auto* second = Menu2()) second->HideMenu2();
    }
    _slots.emailBorder->SetActive(field == SelectedFieldType::Email);
    _slots.emailIcon->SetColor(field == SelectedFieldType::Email ? theme::Accent : theme::IconColor);
    _slots.contentBorder->SetActive(field == SelectedFieldType::Content);
    ShowKeyboard(field == SelectedFieldType::Email || field == SelectedFieldType::Content);
}

// Stores the whole text, though only its tail may be drawn. An empty value shows the tip instead
// and leaves _emailStr empty, so the tip never counts as input.
void UserFeedbackUIManager::SetEmailText(std::string text) {
    _emailStr = std::move(text);
    if (_emailStr.empty()) return _slots.emailText->SetText("UserFeedback Email Tips"_term);
    DrawTail(*_slots.emailText, _emailStr, true, EmailWidth);
}

void UserFeedbackUIManager::SetContentText(std::string text) {
    _contentStr = std::move(text);
    if (_contentStr.empty()) return _slots.contentText->SetText("UserFeedback Content Tips"_term);
    DrawTail(*_slots.contentText, _contentStr, false, ContentHeight);
}

void UserFeedbackUIManager::SetMenu2AndSureButtonStatus() {
    // These two categories have no details to pick, so the detail button is disabled for them.
    const bool hasDetails = _menu1Type != UserFeedbackMenu1::SelectCategory && _menu1Type != UserFeedbackMenu1::Others;
    if (SceneObject* menu = _slots.menu2Slot->Find(Menu2Path)) {
        menu->Require<SpriteButton>().SetDisabled(!hasDetails);
    }
    _slots.sureButton->SetDisabled(!CanSendEmail());
}

// "Others" passes without a detail, while AppCrash with the detail still at "--" does not. Any
// non-empty email is enough here.
bool UserFeedbackUIManager::CanSendEmail() const {
    return !_emailStr.empty() && _menu1Type != UserFeedbackMenu1::SelectCategory &&
           (_menu2String.Key() != "--" || _menu1Type == UserFeedbackMenu1::Others);
}

bool UserFeedbackUIManager::IsEmailFormat(std::string_view text) {
    static const Pattern email(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    return !text.empty() && email.IsMatch(text);
}

void UserFeedbackUIManager::OnKeyText(const std::string& text) {
    const bool toEmail = _slots.emailBorder->IsActiveSelf();
    // Goes character by character so that the length limit is tested before each one: a longer
    // string is taken up to the limit and the rest is dropped.
    for (std::size_t index = 0; index < utf8::Length(text); ++index) {
        const std::string character(utf8::Substring(text, index, 1));
        if (toEmail) {
            if (utf8::Length(_emailStr) <= EmailLimit) SetEmailText(_emailStr + character);
        } else if (utf8::Length(_contentStr) <= ContentLimit) {
            SetContentText(_contentStr + character);
        }
        SetMenu2AndSureButtonStatus();
    }
}

void UserFeedbackUIManager::OnBackspace() {
    if (_slots.emailBorder->IsActiveSelf()) {
        SetEmailText(PopLast(_emailStr));
    } else {
        SetContentText(PopLast(_contentStr));
    }
    SetMenu2AndSureButtonStatus();
}

void UserFeedbackUIManager::OnAccentChosen(const std::string& letter, const std::string& accent) {
    // Only the letter that the held key typed is replaced: a full field took none.
    const bool toEmail = _slots.emailBorder->IsActiveSelf();
    const std::string& text = toEmail ? _emailStr : _contentStr;
    if (!text.ends_with(letter)) return;
    // With letter "e" and accent "é", "cafe" becomes "café". The result is built as a separate
    // string because `text` refers to the member that the setter is about to overwrite.
    std::string replaced = text.substr(0, text.size() - letter.size()) + accent;
    if (toEmail) {
        SetEmailText(std::move(replaced));
    } else {
        SetContentText(std::move(replaced));
    }
    SetMenu2AndSureButtonStatus();
}

// Applies the same condition as the submit button, so Enter cannot submit while that button is
// disabled.
void UserFeedbackUIManager::OnEnter() {
    if (CanSendEmail()) SubmitFeedback();
}

void UserFeedbackUIManager::OnKeyboardHidden() {
    OnSelectedFieldChanged(SelectedFieldType::None);
}

void UserFeedbackUIManager::SubmitFeedback() {
    // A badly formed address stops here with a tip, before anything is stored or closed, so the
    // user can correct it in place.
    if (!IsEmailFormat(_emailStr)) {
        if (auto* tips = TipsManager::Singleton()) {
            tips->ShowTips("UserFeedback Enter Valid Email"_term, TipsManager::TipLevel::Normal);
        }
        return;
    }
    PlayerPrefsSetting::SetEmailStrToDB(_emailStr);
    OnSelectedFieldChanged(SelectedFieldType::None);
    _slots.panel->Require<PopupAnimation>().UnPopAnimation();
    const std::string userName = _emailStr.substr(0, _emailStr.find('@'));
    SendRequest(_emailStr, userName, ComposeMessage());
}

void UserFeedbackUIManager::OnCancelButtonClicked() {
    OnSelectedFieldChanged(SelectedFieldType::None);
    _slots.panel->Require<PopupAnimation>().UnPopAnimation();
    StartRoutine(WaitToConfirmCancel());
}

Routine UserFeedbackUIManager::WaitToConfirmCancel() {
    // UnPopAnimation leaves the panel active for a while, so this waits until it is inactive; the
    // confirmation then does not open over a form that is still closing.
    co_await Until([this] { return !_slots.panel->IsActiveSelf(); });
    // A chosen category or a filled email is worth asking about before it is dropped.
    if (_menu1Type != UserFeedbackMenu1::SelectCategory || !_emailStr.empty()) {
        _slots.cancelPanel->Require<PopupAnimation>().PopAnimation();
        co_return;
    }
    if (IsEmailFormat(_emailStr)) PlayerPrefsSetting::SetEmailStrToDB(_emailStr);
    Hide();
}

void UserFeedbackUIManager::OnCancelPanelYesClicked() {
    _slots.cancelPanel->SetActive(false);
    Hide();
    ResetForm();
}

// Brings the form back with its entries, since cancelling has only closed the panel and reset
// nothing.
void UserFeedbackUIManager::OnCancelPanelNoClicked() {
    _slots.cancelPanel->SetActive(false);
    _slots.panel->Require<PopupAnimation>().PopAnimation();
}

void UserFeedbackUIManager::OnSubmitPanelOKClicked() {
    _slots.submitPanel->SetActive(false);
    Hide();
    ResetForm();
}

// Leaves _emailStr alone, so the address is still there when the form is next shown.
void UserFeedbackUIManager::ResetForm() {
    _slots.menu1->ChangeType(UserFeedbackMenu1::SelectCategory);
    SetContentText({});
}

// Tests the cancel and submit panels before the form, so back answers the dialog on top: it means
// No on the cancel panel and OK on the submit panel. Returns false only when none of the three is
// up.
bool UserFeedbackUIManager::OnBackButtonClick() {
    if (_slots.cancelPanel->IsActiveSelf()) {
        OnCancelPanelNoClicked();
    } else if (_slots.submitPanel->IsActiveSelf()) {
        OnSubmitPanelOKClicked();
    } else if (IsShown()) {
        OnCancelButtonClicked();
    } else {
        return false;
    }
    return true;
}

// Playback closes the form without asking. A well-formed address is stored, and the other entries
// stay for the next Show.
void UserFeedbackUIManager::OnQuillcastVideoPlay() {
    if (IsEmailFormat(_emailStr)) PlayerPrefsSetting::SetEmailStrToDB(_emailStr);
    Hide();
}

void UserFeedbackUIManager::ShowFeedBackFaildTip() {
    UIThread::Singleton()->Enqueue([] {
        if (auto* tips = TipsManager::Singleton()) {
            tips->ShowTips("Tips Submit Failed"_term, TipsManager::TipLevel::Error);
        }
    });
    _isSending = false;
    Hide();
}

void UserFeedbackUIManager::ShowKeyboard(bool show) {
    // The keyboard slot is optional, as in Start; without one the form still works but takes no
    // keys.
    if (_slots.keyboard) _slots.keyboard->ShowKeyboard(show, KeyboardFade);
}

}  // namespace RidizuZO
