/*
 * Runs the WebDAV login panel: builds its widgets, sends keys and clicks to the selected field,
 * and starts either a visit to a typed server or a listing with a user name and password. Requests
 * to show, hide or end loading reach a listener on the browser object, which passes them on.
 * _selected decides more than focus: OK, Enter, Cancel and the login read the current form from
 * it, so Select must run when the form changes. _isLoading goes up when a login starts and holds
 * off a second one until the outcome or a closing lowers it.
 */
#include "shares/webdav/WebDavLoginScript.h"

#include "browser/FileScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/webdav/WebDavManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {
namespace {

constexpr float KeyboardSeconds = 0.2f;

// Six ASCII blanks, tested by hand: std::isspace depends on the locale and is undefined for a
// negative char, which a byte of a UTF-8 letter can be. Here such bytes never count as blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// base() turns the reverse search into the place one past the last non-blank, so "  my nas " gives
// "my nas". In a text of blanks first stands at the end and last at the beginning; the comparison
// catches that, and the result is empty.
std::string Trim(const std::string& text) {
    const auto first = std::ranges::find_if_not(text, IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

/// Hands the requests for the panel to it. It lives on the browser, which is active while the panel may not be and has
/// not woken.
class WebDavLoginListener final : public Component {
public:
    explicit WebDavLoginListener(WebDavLoginScript& panel) : _panel(panel) {}

private:
    void Awake() override {
        NetworkUIManager::OnShowLoginUI.Subscribe(this, [this](ServerKind kind, bool advanced) {
            if (kind == ServerKind::WebDav && _panel) _panel->ShowWebDavLoginUI(advanced);
        });
        WebDavLoginEvents::OnShow.Subscribe(this, [this](bool advanced) {
            if (_panel) _panel->ShowWebDavLoginUI(advanced);
        });
        WebDavLoginEvents::OnHide.Subscribe(this, [this] {
            if (_panel) _panel->HideWebDavLoginUI();
        });
        WebDavLoginEvents::OnPasswordAnimation.Subscribe(this, [this](bool show) {
            if (_panel) _panel->PasswordAnimation(show);
        });
        WebDavLoginEvents::OnLoading.Subscribe(this, [this](bool show) {
            if (_panel) _panel->ShowLoadingImage(show);
        });
    }

    Ref<WebDavLoginScript> _panel;
};

}  // namespace

// LoginWebDav knows a refused address by its empty id. Behind an http scheme, ann:p%40w@host/dav/
// gives the user "ann", the password "p@w" and an id that ends in host/dav.
WebDavLoginScript::Address WebDavLoginScript::TidyAddress(const std::string& typed) {
    Address address;
    // Blanks go wherever they stand, not just at the ends. The trailing slashes go next because
    // the id is the key under which the server is looked up: with and without the slash it has to
    // be one server.
    std::ranges::copy_if(typed, std::back_inserter(address.id), [](char c) { return !IsBlank(c); });
    while (address.id.ends_with('/')) address.id.pop_back();
    const auto schemeEnd = address.id.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : address.id.substr(0, schemeEnd);
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return {};
    // A login written into the address is a login, and never part of the server's id.
    const auto start = schemeEnd + 3;
    // The authority ends at the first '/', '?' or '#', or with the text. An '@' beyond it belongs
    // to the path. Before it the last '@' counts, so a password that holds an unescaped one stays
    // whole.
    const auto authorityEnd = std::min(address.id.find_first_of("/?#", start), address.id.size());
    const auto at = address.id.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= start) {
        const std::string login = address.id.substr(start, at - start);
        // The first colon divides, so "ann:a:b" gives "ann" and "a:b". Escapes are undone after
        // the cut, or an escaped colon in the user name would divide it. Without a colon the whole
        // login is the user.
        const auto colon = login.find(':');
        address.user = WebDav::UnescapeDataString(login.substr(0, colon));
        if (colon != std::string::npos) address.password = WebDav::UnescapeDataString(login.substr(colon + 1));
        address.id.erase(start, at + 1 - start);
    }
    // Nothing but the scheme is left when, say, only "ann@" followed it: there is no host to ask.
    if (address.id.size() == start) return {};
    return address;
}

void WebDavLoginScript::Awake() {
    _slots.okButton->OnButtonClicked.Subscribe(this, [this] { LoginWebDav(); });
    _slots.cancelButton->OnButtonClicked.Subscribe(this, [this] { OnCancel(); });
    _slots.showPasswordToggle->OnButtonClicked.Subscribe(this, [this] {
        const bool shown = _slots.showPasswordToggle->IsSelected();
        _slots.password->SetContentType(shown ? ZorVixInputField::ContentType::Standard
                                              : ZorVixInputField::ContentType::Password);
        _slots.password->ActivateInputField();
        _slots.password->ForceLabelUpdate();
    });
    const std::pair<ZorVixInputField*, InputFieldType> fields[] = {
        {_slots.host.Get(), InputFieldType::Host},
        {_slots.serverName.Get(), InputFieldType::ServerName},
        {_slots.userName.Get(), InputFieldType::Username},
        {_slots.password.Get(), InputFieldType::Password}};
    for (const auto& [field, type] : fields) {
        field->onSelect.Subscribe(this, [this, type](const std::string&) { Select(type); });
        // Return from a real keyboard does what the on-screen one does.
        field->onSubmit.Subscribe(this, [this](const std::string&) { OnEnter(); });
        field->onValueChanged.Subscribe(this, [this, field](const std::string&) {
            field->ForceLabelUpdate();
            RefreshOkButton();
        });
    }
}

// Takes back what ShowWebDavLoginUI and SubscribeKeyboard set up, whichever way the panel was
// switched off. Otherwise the on-screen keys would go on writing into the fields of a hidden
// panel.
void WebDavLoginScript::OnDisable() {
    WebDavLoginEvents::isWebDavLoginUIShow = KeyboardRouting::isWebDavLoginUIShow = false;
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) {
        keyboards->OnVRKeyboardButtonClick.Unsubscribe(this);
        keyboards->OnBackspaceKeyClick.Unsubscribe(this);
        keyboards->OnEnterKeyClick.Unsubscribe(this);
    }
}

// A request while the panel is up changes nothing, so text being typed survives. Otherwise old
// credentials are cleared, and the server form starts with the address that LoginWebDav stored
// last.
void WebDavLoginScript::ShowWebDavLoginUI(bool advanced) {
    if (Object().IsActive()) return;
    Object().Require<PopupAnimation>().PopAnimation();
    // English keys type plainly here, as they do in the SMB panel: an input method's word would land in whichever
    // field has the focus when it is taken. The keyboard opens on them.
    WebDavLoginEvents::isWebDavLoginUIShow = KeyboardRouting::isWebDavLoginUIShow = true;
    SubscribeKeyboard();
    LogHelper::Debug("WebDavLoginScript ShowWebDavLoginUI advanced : {}", advanced);
    // LoginWebDav and OnCancel read this later. It stays true while the credentials form follows
    // the server form, and so tells that there is a form to go back to.
    WebDavLoginEvents::IsAdvanceMode = advanced;
    _slots.userName->SetText("");
    _slots.password->SetText("");
    if (advanced) {
        _slots.host->SetText(PlayerPrefsSetting::GetWebDavHostAddress());
        _slots.serverName->SetText("");
    }
    ShowLoadingImage(false);
    LayOut(advanced);
}

void WebDavLoginScript::HideWebDavLoginUI() {
    if (Object().IsActive()) Object().Require<PopupAnimation>().UnPopAnimation();
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->HideKeyboard(KeyboardSeconds);
    ShowLoadingImage(false);
    WebDavLoginEvents::isWebDavLoginUIShow = KeyboardRouting::isWebDavLoginUIShow = false;
}

// Changes the form once the server has answered or the user steps back. Loading ends first, so
// that the form that comes up can be submitted.
void WebDavLoginScript::PasswordAnimation(bool isShowPassword) {
    ShowLoadingImage(false);
    if (!isShowPassword) {
        LogHelper::Debug("WebDavLoginManager PasswordAnimation isShowPassword : {}", false);
        NetworkUIManager::BackToDeviceInterface();
    }
    LayOut(!isShowPassword);
}

void WebDavLoginScript::LayOut(bool serverForm) {
    _slots.hostField.whole->SetActive(serverForm);
    _slots.serverNameField.whole->SetActive(serverForm);
    _slots.userNameField.whole->SetActive(!serverForm);
    _slots.passwordField.whole->SetActive(!serverForm);
    _slots.showPasswordToggle->Object().Parent()->SetActive(!serverForm);
    if (serverForm) {
        _slots.title->SetText(Caption("Wrench Add WebDav Title"_term));
    } else {
        const DevicePtr device = NetworkManager::Singleton() ? NetworkManager::Singleton()->CurDeviceInfo() : nullptr;
        const std::string host = _slots.host->text();
        _slots.title->SetText(Caption(host.empty() && device ? device->PathOrUrl : host));
    }
    // Select comes before RefreshOkButton, which tells by _selected whether the address or the
    // user name has to be filled. In the other order OK would be judged by the form that has just
    // been hidden.
    Select(serverForm ? InputFieldType::Host : InputFieldType::Username);
    RefreshOkButton();
}

void WebDavLoginScript::Select(InputFieldType type) {
    _selected = type;
    ZorVixInputField& field = Selected();
    // The others let go of their focus, so that a click on one of them later selects it again for the keys.
    for (ZorVixInputField* other :
         {_slots.host.Get(), _slots.serverName.Get(), _slots.userName.Get(), _slots.password.Get()}) {
        if (other != &field) other->DeactivateInputField(false);
    }
    for (const LoginFieldParts* parts :
         {&_slots.hostField, &_slots.serverNameField, &_slots.userNameField, &_slots.passwordField}) {
        ShowLoginFieldSelected(*parts, parts->input.Get() == &field);
    }
    // A field that has the focus already is left alone, as this method also runs from the field's
    // own onSelect.
    if (!field.isFocused()) field.ActivateInputField();
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->SetPreEdit(field.ShownText());
}

ZorVixInputField& WebDavLoginScript::Selected() const {
    switch (_selected) {
        case InputFieldType::Username: return *_slots.userName;
        case InputFieldType::Password: return *_slots.password;
        case InputFieldType::Host: return *_slots.host;
        case InputFieldType::ServerName: return *_slots.serverName;
    }
    return *_slots.host;
}

// OK needs the address in the server form and the user name in the credentials form; the server's
// name and the password may stay empty. Blanks alone do not count as filled. Each change of a
// field's text ends here, so the keyboard's pre-edit text follows the typing.
void WebDavLoginScript::RefreshOkButton() {
    const bool serverForm = _selected == InputFieldType::Host || _selected == InputFieldType::ServerName;
    const std::string& needed = serverForm ? _slots.host->text() : _slots.userName->text();
    _slots.okButton->SetDisabled(_isLoading || Trim(needed).empty());
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->SetPreEdit(Selected().ShownText());
}

// The spinner and _isLoading change together, and only here, so what the user sees agrees with
// what LoginWebDav and OnEnter allow.
void WebDavLoginScript::ShowLoadingImage(bool show) {
    _isLoading = show;
    _slots.spinner->SetActive(show);
    RefreshOkButton();
}

void WebDavLoginScript::SubscribeKeyboard() {
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    const HelperScript::KeyboardPose pose =
        HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    keyboards->ShowKeyboard(pose.position, pose.angles, KeyboardSeconds);
    // This has to come before the subscriptions below, which it would otherwise drop too. With
    // earlier ones gone, a key press is not handled twice.
    keyboards->RemoveAllEvent();
    // Selected() is asked at each press, so the keys follow a change of field without a new
    // subscription.
    keyboards->OnVRKeyboardButtonClick.Subscribe(this, [this](const std::u16string& value) {
        for (const char16_t unit : value) Selected().ProcessEvent({.character = unit});
    });
    keyboards->OnBackspaceKeyClick.Subscribe(this,
                                             [this] { Selected().ProcessEvent({.key = platform::Key::Backspace}); });
    keyboards->OnEnterKeyClick.Subscribe(this, [this] { OnEnter(); });
}

// Enter walks the form: address, server name, login; or user name, password, login. If the form's
// required field is empty at the last step, nothing happens and the selection stays.
void WebDavLoginScript::OnEnter() {
    if (_isLoading) return;
    switch (_selected) {
        case InputFieldType::Host: return Select(InputFieldType::ServerName);
        case InputFieldType::Username: return Select(InputFieldType::Password);
        case InputFieldType::ServerName:
            if (!Trim(_slots.host->text()).empty()) LoginWebDav();
            return;
        case InputFieldType::Password:
            if (!_slots.userName->text().empty()) LoginWebDav();
            return;
    }
}

// One button serves two steps. The server form makes or finds the device's record and hands it to
// the hub; the credentials form lists the folder in view again with the typed login. That listing
// runs on a pool thread, so its outcome comes back later as an event.
void WebDavLoginScript::LoginWebDav() {
    if (_isLoading) return;
    const Address address = TidyAddress(_slots.host->text());
    const std::string name = Trim(_slots.serverName->text());
    // Both conditions count: once a server has asked for a login the mode is still advanced, but a
    // credentials field is selected and the second step is due.
    const bool serverForm = WebDavLoginEvents::IsAdvanceMode &&
                            (_selected == InputFieldType::Host || _selected == InputFieldType::ServerName);
    NetworkManager& hub = *NetworkManager::Singleton();
    if (serverForm) {
        if (address.id.empty()) {
            TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term,
                                               TipsManager::TipLevel::Error);
            return;
        }
        DevicePtr device = DataBaseManager::Singleton()->GetDeviceWithDeviceID(address.id);
        auto webdav = RecordCast<WebDavDeviceInfo>(device);
        // A new server is named after its address when no name was typed. One that is stored
        // already keeps its record, and the typed name is not used.
        if (!webdav) {
            webdav = std::make_shared<WebDavDeviceInfo>();
            webdav->PathOrUrl = address.id;
            webdav->SetFileName(name.empty() ? address.id : name);
        }
        if (!address.user.empty()) {
            webdav->Username = address.user;
            webdav->Password = address.password;
        } else {
            NetworkManager::DoGetWebDavKeyStore(*webdav);
        }
        _slots.host->SetText(address.id);
        // Loading starts before the device is entered, so that an event that ends it cannot come
        // first and leave the spinner on.
        ShowLoadingImage(true);
        hub.EnterNetworkDevice(webdav);
        if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
        PlayerPrefsSetting::SetWebDavHostAddress(address.id);
        return;
    }
    const auto device = RecordCast<WebDavDeviceInfo>(hub.CurDeviceInfo());
    if (!device) return;
    device->IsNeedToSave = _slots.rememberToggle->IsSelected();
    ShowLoadingImage(true);
    // The folder that asked for the login is listed again, not the top of the server. For a view
    // at host:8080/dav/films the server part ends at host:8080 and the folder is dav/films; the
    // device's own address goes along unchanged.
    const std::string path = FileScrollViewManager::Singleton()
                                 ->GetCurrentPath(ScrollViewType::NetworkDirectory)
                                 .value_or(device->PathOrUrl);
    const auto [server, folderName] = WebDavManager::SplitViewPath(path);
    WebDavManager::BrowseWebDavServer(device->FileName(), device->PathOrUrl, server, folderName, device->IsNeedToSave,
                                      _slots.userName->text(), _slots.password->text());
}

// In a credentials form that followed the server form, Cancel goes one step back and the panel
// stays open. In the server form, or when a known server asked for the login, it closes the panel.
void WebDavLoginScript::OnCancel() {
    const bool serverField = _selected == InputFieldType::Host || _selected == InputFieldType::ServerName;
    if (!serverField && WebDavLoginEvents::IsAdvanceMode) return PasswordAnimation(false);
    NetworkUIManager::BackToDeviceInterface();
    HideWebDavLoginUI();
}

void BuildWebDavLoginPanel(SceneObject& browser) {
    SceneObject& root = Area(browser, "WebDavLoginUI");
    const DialogParts dialog = AsDialog(root, "Wrench Add WebDav Title"_term);
    WebDavLoginScript::Slots slots;
    slots.title = &dialog.title;
    SceneObject& menu = Column(dialog.body, "Menu");
    auto row = [&](const char* name, IconName icon, Term label, LoginFieldParts& parts, const InputFieldLook& look) {
        parts = LoginField(menu, name, icon, Caption(label), look);
    };
    row("IP", "dns"_icon, "WebDav Login Address"_term, slots.hostField,
        {.placeholder = "https://192.168.1.10:8080/dav"});
    row("SeverName", "label"_icon, "WebDav Login Server Name"_term, slots.serverNameField, {});
    row("UserName", "person"_icon, "WebDav Login User Name"_term, slots.userNameField, {});
    row("Password", "lock"_icon, "WebDav Login Password"_term, slots.passwordField,
        {.contentType = ZorVixInputField::ContentType::Password});
    slots.host = slots.hostField.input;
    slots.serverName = slots.serverNameField.input;
    slots.userName = slots.userNameField.input;
    slots.password = slots.passwordField.input;
    // As in the SMB login: remember first, and on unless the user says otherwise.
    SceneObject& options = Row(menu, "Options", {.size = {Fill, theme::TargetSmall}}, {.gap = theme::Gap});
    slots.rememberToggle = &CheckBox(options, "RememberPassword", "WebDav Login Remember"_term);
    slots.rememberToggle->SetIsSelected(true, false);
    slots.showPasswordToggle = &CheckBox(options, "ShowPassword", "WebDav Login Show Password"_term);
    slots.spinner = &Spinner(dialog.buttons, "Loading").Object();
    slots.cancelButton = &TextButton(dialog.buttons, "Cancel", "Browser Cancel"_term);
    slots.okButton = &TextButton(dialog.buttons, "OK", "WebDav Login OK"_term, {}, {.style = ButtonStyle::Primary});
    auto& panel = root.Add<WebDavLoginScript>(std::move(slots));
    // ShowWebDavLoginUI returns at once for an active panel, so the panel has to start inactive
    // for the first request to open it.
    root.SetActive(false);
    browser.Add<WebDavLoginListener>(panel);
}

}  // namespace RidizuZO
