/*
 * Runs the SMB sign-in panel from key press to login. Keys of the VR keyboard go to the one
 * current field, and changes of text or loading state end in RefreshSure, which decides whether OK
 * can be pressed. OK on the server form starts a job that resolves the address, finds or adds the
 * device and has the main thread enter it; on the credentials form it browses the current server
 * with the typed login. The outcome returns through NetworkUIManager events, which slide to the
 * credentials, switch the loading state or hide the panel.
 */
#include "shares/ui/SMBLoginManager.h"

#include <future>

#include <arpa/inet.h>
#include <netdb.h>

#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/smb/SMBManager.h"
#include "shell/theme/Builders.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/SpriteButtonBehaviour.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/InputFieldTemplate.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {
namespace {

using Type = SMBLoginManager::InputFieldType;
using namespace theme;

constexpr float KeyboardFade = 0.2f;
/// The forms slide sideways into and out of the panel, which grows or shrinks to the one that comes.
constexpr float SlideSeconds = 0.3f;
constexpr float FormShift = 500;
constexpr uint16_t SmbPort = 445;
constexpr auto ResolveWithin = std::chrono::seconds(3);

void ShowKeyboard() {
    auto* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    keyboards->ShowKeyboard(pose.position, pose.angles, KeyboardFade);
}

void HideKeyboard() {
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->HideKeyboard(KeyboardFade);
}

void NetworkErrorTip() {
    TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error);
}

// Takes one to five digits and nothing else. The length limit keeps std::stoi from overflowing,
// and the digit test keeps out signs and spaces that it would accept. "4450" gives 4450; "70000"
// passes both tests, is above 65535 and gives none.
std::optional<uint16_t> PortOf(std::string_view text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(std::string(text));
    return value <= 65535 ? std::optional<uint16_t>(value) : std::nullopt;
}

bool IsIpv4(std::string_view text) {
    in_addr address{};
    return inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

/// The first IPv4 address of a name; a literal address is itself. The look-up runs aside, so that a slow resolver
/// holds the job for no more than its limit.
std::optional<std::string> FirstIpv4(const std::string& host) {
    if (IsIpv4(host)) return host;
    // The promise is shared with the thread, because the thread may still be in getaddrinfo when
    // the wait below gives up. A late answer is then set with nobody waiting, and the last owner
    // frees it. A future taken from a promise also does not block when it is destroyed, as one
    // from std::async would.
    auto lookup = std::make_shared<std::promise<std::optional<std::string>>>();
    auto answer = lookup->get_future();
    std::thread([host, lookup] {
        // Only IPv4 is asked for, which is what makes the cast to sockaddr_in below valid.
        addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
        addrinfo* found = nullptr;
        std::optional<std::string> address;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
            address = text;
            freeaddrinfo(found);
        }
        // Set on failure too, with an empty value, so that a failed look-up ends the wait at once
        // instead of running out the limit.
        lookup->set_value(address);
    }).detach();
    if (answer.wait_for(ResolveWithin) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

// The job behind OK on the server form. It works off the main thread, so whatever touches the
// interface is queued on UIThread: loading on, then either the tip with loading off, or the entry
// into the device. On success it leaves the loading state on, and the browse that follows decides
// what the panel does.
Job<> LoginSMBCoroutine2(std::string input, std::string name) {
    LogHelper::Info("LoginSMBCoroutine2 input_ip_port: {}, hostname: {}", input, name);
    UIThread::Singleton()->Enqueue([] { NetworkUIManager::OnSMBLoading.Raise(true); });
    const std::optional<std::string> id = SMBLoginManager::ResolveDeviceId(input);
    if (!id) {
        UIThread::Singleton()->Enqueue([] {
            NetworkErrorTip();
            NetworkUIManager::OnSMBLoading.Raise(false);
        });
        co_return;
    }
    DataBaseManager& library = *DataBaseManager::Singleton();
    // The row is keyed by the resolved address, so a name and its address find the same server.
    // For a known server the typed name is not used.
    DevicePtr device = library.GetDeviceWithDeviceID(*id);
    if (!device) {
        const std::string shown = name.empty() ? *id : name;
        library.AddOrUpdateDevice(*id, shown, DeviceTable::DeviceType_SMB_User_Customized);
        auto added = std::make_shared<SMBDeviceInfo>();
        added->PathOrUrl = *id;
        added->SetFileName(shown);
        device = added;
    }
    if (const auto smb = RecordCast<SMBDeviceInfo>(device)) NetworkManager::DoGetKeyStore(*smb);
    UIThread::Singleton()->Enqueue([device] {
        NetworkManager::Singleton()->EnterNetworkDevice(device);
        if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
    });
    LogHelper::Info("LoginSMBCoroutine2 complete");
}

}  // namespace

std::optional<std::string> SMBLoginManager::ResolveDeviceId(const std::string& typed) {
    std::string host = typed;
    uint16_t port = SmbPort;
    // A port that is out of range is dropped, and the usual one taken.
    if (const auto colon = typed.find(':'); colon != std::string::npos) {
        const bool hasMore = typed.find(':', colon + 1) != std::string::npos;
        // A second colon, as in an IPv6 address, empties the host, so "fe80::1" ends in the error
        // below and is not looked up.
        host = hasMore ? "" : typed.substr(0, colon);
        if (const auto parsed = PortOf(std::string_view(typed).substr(colon + 1))) port = *parsed;
    }
    if (host.empty()) {
        LogHelper::Error("Wrong Format ip address: {}", typed);
        return std::nullopt;
    }
    LogHelper::Info("Resolved ip: {}, port: {}", host, port);
    const auto address = FirstIpv4(host);
    if (!address) return std::nullopt;
    return port == SmbPort ? *address : fmt::format("{}:{}", *address, port);
}

void SMBLoginManager::SingletonAwake() {
    OnClick(*_slots.sure, [this] { LoginSMB(); });
    OnClick(*_slots.cancel, [this] { Cancel(); });
    OnClick(*_slots.remember, [this] {
        isPasswordSaved = !isPasswordSaved;
        _slots.remember->SetIsSelected(isPasswordSaved);
    });
    OnClick(*_slots.showPassword, [this] {
        isPasswordCanShow = !isPasswordCanShow;
        _slots.showPassword->SetIsSelected(isPasswordCanShow);
        Input(Type::Password)
            .SetContentType(isPasswordCanShow ? ZorVixInputField::ContentType::Standard
                                              : ZorVixInputField::ContentType::Password);
        SetInputField(Type::Password);
        Input(Type::Password).ForceLabelUpdate();
    });
    // The indexes are the values of InputFieldType, so the order of that enum, the size of
    // `fields` and this bound must change together.
    for (int index = 0; index < 4; ++index) {
        const auto type = static_cast<InputFieldType>(index);
        Field& field = _slots.fields[index];
        // A click on a field focuses it; the panel then makes it the one that the keys go to.
        field.input->onSelect.Subscribe(this, [this, type](const std::string&) {
            // SetInputField stores the type before it activates the field, so a selection raised
            // by that activation stops at this test.
            if (type != _curInputFieldType) SetInputField(type);
        });
        field.input->onValueChanged.Subscribe(this, [this, type](const std::string&) {
            Input(type).ForceLabelUpdate();
            auto* keyboards = ZorVixKeyboardManager::Singleton();
            // The line above the keys shows what the field shows: a password stays masked there.
            if (keyboards && !keyboards->IsRimeInput() && type == _curInputFieldType) {
                keyboards->SetPreEdit(Input(type).ShownText());
            }
            RefreshSure();
        });
        field.input->onSubmit.Subscribe(this, [this](const std::string&) { Enter(); });
    }
    _slots.remember->SetIsSelected(isPasswordSaved, false);
    NetworkUIManager::OnHideSMBLoginUI.Subscribe(this, &SMBLoginManager::HideSMBLoginUI);
    NetworkUIManager::OnSMBPasswordError.Subscribe(this, [this] { PasswordAnimation(true); });
    NetworkUIManager::OnSMBLoading.Subscribe(this, &SMBLoginManager::ShowLoadingImage);
}

void SMBLoginManager::Update() {
    if (_slots.loading->IsActiveSelf()) {
        _slots.loading->SetLocalRotation(_slots.loading->LocalRotation() * Euler(0, 0, -2));
    }
}

// Undoes what ShowSMBLoginUI set up. HideSMBLoginUI and Close only deactivate the object and rely
// on this for the key events and the routing flag, so a new way to close the panel must deactivate
// it too.
void SMBLoginManager::OnDisable() {
    NetworkUIManager::IsSMBLoginUIShow = false;
    KeyboardRouting::isSMBLoginUIShow = false;
    if (auto* keyboards = ZorVixKeyboardManager::Singleton()) {
        keyboards->OnVRKeyboardButtonClick.Unsubscribe(this);
        keyboards->OnBackspaceKeyClick.Unsubscribe(this);
        keyboards->OnEnterKeyClick.Unsubscribe(this);
    }
}

ZorVixInputField& SMBLoginManager::Input(InputFieldType type) const {
    return *_slots.fields[static_cast<int>(type)].input;
}

void SMBLoginManager::Subscribe() {
    auto* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    // Runs at each opening. Existing listeners are removed first, so that a key press reaches this
    // panel alone and, when it is shown twice in a row, only once.
    keyboards->RemoveAllEvent();
    keyboards->OnVRKeyboardButtonClick.Subscribe(this, &SMBLoginManager::TypeKey);
    keyboards->OnBackspaceKeyClick.Subscribe(this, &SMBLoginManager::Backspace);
    keyboards->OnEnterKeyClick.Subscribe(this, &SMBLoginManager::Enter);
}

void SMBLoginManager::ShowForm(bool isServerForm, bool slides) {
    _isServerForm = isServerForm;
    SceneObject& coming = isServerForm ? *_slots.serverForm : *_slots.credentialsForm;
    SceneObject& going = isServerForm ? *_slots.credentialsForm : *_slots.serverForm;
    _slide.Kill();
    coming.SetActive(true);
    LayoutElement& forms = _slots.forms->Require<LayoutElement>();
    const float height = coming.Require<LayoutGroup>().ContentSize(Vertical);
    // The server form leaves to the left and the credentials to the right, each the way that it came.
    const float away = isServerForm ? FormShift : -FormShift;
    const auto slide = [](SceneObject& form, float x) {
        RectTransform& rect = RectOf(form);
        return TweenValue(
            rect, "x", [&rect] { return rect.AnchoredPosition().x; },
            [&rect](float goal) { rect.SetAnchoredPosition({goal, rect.AnchoredPosition().y}); }, x, SlideSeconds);
    };
    // Without a slide the end state is set directly, with the hidden form already parked at its
    // side; a later slide brings it in from there.
    if (!slides) {
        RectOf(coming).SetAnchoredPosition({0, RectOf(coming).AnchoredPosition().y});
        RectOf(going).SetAnchoredPosition({away, RectOf(going).AnchoredPosition().y});
        going.SetActive(false);
        forms.SetPreferredHeight(height);
        return;
    }
    _slide = Sequence(*this)
                 .Append(slide(coming, 0).SetEase(Ease::InOutQuad))
                 .Join(slide(going, away).SetEase(Ease::InOutQuad))
                 .Join(TweenPreferredHeight(forms, height, SlideSeconds).SetEase(Ease::InOutQuad))
                 .OnComplete([&going] { going.SetActive(false); });
}

void SMBLoginManager::ShowSMBLoginUI(bool advanced) {
    LogHelper::Debug("SMBLoginManager ShowSMBLoginUI advanced : {}", advanced);
    Object().SetActive(true);
    NetworkUIManager::IsSMBLoginUIShow = true;
    NetworkUIManager::IsSMBLoginAdvanceMode = advanced;
    KeyboardRouting::isSMBLoginUIShow = true;
    Subscribe();
    _isAdvanceMode = advanced;
    ShowForm(advanced, false);
    if (advanced) {
        _slots.title->SetText("Channel Network Login SMB Server"_term);
        SetInputField(Type::Host);
        // SetInputField comes first because TypeKey writes to the current field, and the clearing
        // keeps the saved address from being added to the former text. For a saved "nas", TypeKey
        // is called three times, with one letter each.
        Input(Type::Host).SetText("");
        for (const char16_t unit : platform::utf8::ToUtf16(PlayerPrefsSetting::GetHostAddress()))
            TypeKey(std::u16string(1, unit));
    } else {
        const DevicePtr device = NetworkManager::Singleton()->CurDeviceInfo();
        _slots.title->SetText(device ? Caption(device->FileName()) : Caption("Channel Network Login PW Text"_term));
        SetInputField(Type::Username);
    }
    Input(Type::Username).SetText("");
    Input(Type::Password).SetText("");
    // Comes after the fields are emptied, because it ends in RefreshSure and OK has to match the
    // new text.
    ShowLoadingImage(false);
    ShowKeyboard();
}

void SMBLoginManager::HideSMBLoginUI() {
    // A hide event for a closed panel does nothing, so it cannot take away a keyboard that
    // something else is using.
    if (!Object().IsActiveSelf()) return;
    Object().SetActive(false);
    NetworkUIManager::IsSMBLoginUIShow = false;
    ShowLoadingImage(false);
    HideKeyboard();
}

void SMBLoginManager::SetInputField(InputFieldType type) {
    _curInputFieldType = type;
    for (int index = 0; index < 4; ++index) {
        const bool isSelected = index == static_cast<int>(type);
        Field& field = _slots.fields[index];
        ShowLoginFieldSelected(field, isSelected);
        if (isSelected) {
            field.input->ActivateInputField();
        } else {
            field.input->DeactivateInputField(false);
        }
    }
    auto* keyboards = ZorVixKeyboardManager::Singleton();
    if (keyboards && !keyboards->IsKeyBoardShow()) ShowKeyboard();
    if (keyboards && !keyboards->IsRimeInput()) keyboards->SetPreEdit(Input(type).ShownText());
    LogHelper::Debug("SMBLoginManager SetInputField _curInputFieldType : {}", static_cast<int>(type));
}

void SMBLoginManager::TypeKey(const std::u16string& value) {
    // Keys of the VR keyboard are dropped while a login runs, so they cannot change the text that
    // was sent.
    if (_isLoading) return;
    for (const char16_t unit : value) Input(_curInputFieldType).ProcessEvent({.character = unit});
    RefreshSure();
}

void SMBLoginManager::Backspace() {
    if (_isLoading) return;
    Input(_curInputFieldType).ProcessEvent({.key = platform::Key::Backspace});
    RefreshSure();
}

// The first field of each form passes the focus on; the second one logs in, and only if the first
// is filled. A password or server name may therefore be empty, but a user name or host may not.
void SMBLoginManager::Enter() {
    if (_isLoading) return;
    switch (_curInputFieldType) {
        case Type::Username: return SetInputField(Type::Password);
        case Type::Password:
            if (!Input(Type::Username).text().empty()) LoginSMB();
            return;
        case Type::Host: return SetInputField(Type::ServerName);
        case Type::ServerName:
            if (!Input(Type::Host).text().empty()) LoginSMB();
            return;
    }
}

// OK needs the key field of the form on show: the host on one, the user name on the other. It
// reads `_isServerForm` and `_isLoading`, so both must be set before it is called.
void SMBLoginManager::RefreshSure() {
    const bool isServerForm = _isServerForm;
    const bool hasKey = !Input(isServerForm ? Type::Host : Type::Username).text().empty();
    _slots.sure->SetDisabled(_isLoading || !hasKey);
}

void SMBLoginManager::ShowLoadingImage(bool show) {
    _slots.sureText->SetActive(!show);
    _slots.loading->SetActive(show);
    _isLoading = show;
    RefreshSure();
    // Enter on a real keyboard took the focus from the field; a login that is refused gives it back.
    if (!show && Object().IsActiveSelf()) Input(_curInputFieldType).ActivateInputField();
}

void SMBLoginManager::LoginSMB() {
    if (NetworkUIManager::SMBSwitchingType == SwitchingAccountType::ManualSwitching) {
        ZorvixEventTrackManager::UploadEventWithoutValue("switch_smb_account");
    }
    std::string host = Input(Type::Host).text();
    std::erase_if(host, [](unsigned char c) { return std::isspace(c); });
    const std::string name(strings::Trim(Input(Type::ServerName).text()));
    // An advanced panel that has slid to the credentials is past the server form, so the mode
    // alone does not tell which login is meant.
    const bool isServerForm = _isAdvanceMode && _isServerForm;
    if (isServerForm) {
        // A second OK replaces the job of the first. The address is stored whether or not the
        // login succeeds, ready for the next opening.
        CoroutineManager::StopCoroutine(_loginCoroutine2);
        _loginCoroutine2 = CoroutineManager::StartCoroutine(LoginSMBCoroutine2(host, name), {});
        PlayerPrefsSetting::SetHostAddress(host);
        return;
    }
    NetworkManager& hub = *NetworkManager::Singleton();
    hub.SetSMBLoginSettings(isPasswordSaved, true);
    const DevicePtr device = hub.CurDeviceInfo();
    if (!device) return;
    if (const auto smb = RecordCast<SMBDeviceInfo>(device)) {
        // Loading is turned on only once there is a server to ask, since the outcome of the browse
        // is what turns it off.
        ShowLoadingImage(true);
        SMBManager::DoBrowseSMBFolder(smb->PathOrUrl, strings::ToLower(Input(Type::Username).text()),
                                      Input(Type::Password).text(), NetworkManager::GetSMBNetworkPath(),
                                      smb->IsNeedToSave);
    }
}

void SMBLoginManager::PasswordAnimation(bool isShowPassword) {
    ShowForm(!isShowPassword, true);
    ShowLoadingImage(false);
    if (isShowPassword) {
        _slots.title->SetText(Caption(Input(Type::Host).text()));
        SetInputField(Type::Username);
        return;
    }
    _slots.title->SetText("Channel Network Login SMB Server"_term);
    SetInputField(Type::Host);
    LogHelper::Debug("SMBLoginManager PasswordAnimation isShowPassword : False");
    NetworkUIManager::BackToDeviceInterface();
}

// Goes back one step, depending on how the panel was opened. An account switch ends and its type
// is reset, so that a later login is not counted as a switch. Without one, the credentials of an
// advanced panel go back to the server form, and anything else closes.
void SMBLoginManager::Cancel() {
    switch (NetworkUIManager::SMBSwitchingType.load()) {
        case SwitchingAccountType::ManualSwitching:
            NetworkUIManager::SMBSwitchingType = SwitchingAccountType::NoSwitching;
            return Close();
        case SwitchingAccountType::AutoSwitching:
            NetworkUIManager::SMBSwitchingType = SwitchingAccountType::NoSwitching;
            NetworkUIManager::BackToServerInterface();
            return Close();
        case SwitchingAccountType::NoSwitching:
            if (_isAdvanceMode && !_isServerForm) return PasswordAnimation(false);
            LogHelper::Debug("SMBLoginManager Cancel");
            return Close();
    }
}

void SMBLoginManager::Close() {
    // The server form's job is stopped as well, since it would otherwise go on to enter the device
    // after the panel is closed.
    CoroutineManager::StopCoroutine(_loginCoroutine2);
    Object().SetActive(false);
    NetworkUIManager::IsSMBLoginUIShow = false;
    NetworkUIManager::BackToDeviceInterface();
    HideKeyboard();
}

namespace {

/// Opens the panel, made on first use, whenever the network interface asks for the SMB login.
class SMBLoginHost final : public Component {
    void Awake() override {
        NetworkUIManager::OnShowLoginUI.Subscribe(this, [this](ServerKind kind, bool advanced) {
            if (kind != ServerKind::Smb) return;
            if (!SMBLoginManager::Singleton()) Object().AddChild("SMBLoginUI", BuildSMBLoginUI);
            if (auto* panel = SMBLoginManager::Singleton()) panel->ShowSMBLoginUI(advanced);
        });
    }

    static void BuildSMBLoginUI(SceneObject& root) {
        Locate(root, Whole);
        const DialogParts dialog = AsDialog(root, "Channel Network Login SMB Server"_term);
        // The two forms lie side by side in a window as wide as the panel, which shows one of them.
        SceneObject& forms = Area(dialog.body, "Forms", {.size = {Fill, Target}});
        // The mask cuts off the form that is off to the side. ShowForm sets the height of this
        // window through the LayoutElement, which has to exist by then.
        forms.Add<Mask>();
        forms.Add<LayoutElement>();
        const Place form{.size = {Fill, Fit}, .anchor = Anchor::Top, .floats = true};
        SceneObject& server = Column(forms, "ServerForm", form);
        SceneObject& credentials = Column(forms, "CredentialsForm", form);
        using Content = ZorVixInputField::ContentType;
        SMBLoginManager::Slots slots{
            .title = &dialog.title, .forms = &forms, .serverForm = &server, .credentialsForm = &credentials};
        slots.fields[static_cast<int>(Type::Host)] =
            LoginField(server, "IP", "dns"_icon, "Channel Network Login Host"_term);
        slots.fields[static_cast<int>(Type::ServerName)] =
            LoginField(server, "SeverName", "label"_icon, "Channel Network Login Server Name"_term);
        slots.fields[static_cast<int>(Type::Username)] =
            LoginField(credentials, "Name", "person"_icon, "Channel Network Login User"_term);
        slots.fields[static_cast<int>(Type::Password)] =
            LoginField(credentials, "Password", "lock"_icon, "Channel Network Login Password"_term,
                       {.contentType = Content::Password});
        SceneObject& options = Row(credentials, "Options", {.size = {Fill, TargetSmall}}, {.gap = Gap});
        slots.remember = &CheckBox(options, "RememberPassword", "Channel Network Login Remember"_term);
        slots.showPassword = &CheckBox(options, "ShowPassword", "Channel Network Login Show"_term);
        slots.cancel = &TextButton(dialog.buttons, "SMBLoginCancel", "Browser Cancel"_term);
        SpriteButton& sure = TextButton(dialog.buttons, "SMBLoginSure", "Channel Network Login OK"_term, {},
                                        {.style = ButtonStyle::Primary});
        slots.sure = &sure;
        slots.sureText = &CaptionOf(sure).Object();
        slots.loading = &Spinner(sure, "Loading", {.size = {IconSize, IconSize}}).Object();
        slots.loading->SetActive(false);
        // Added last: the slots are moved into the panel, and SingletonAwake uses them without a
        // null check.
        root.Add<SMBLoginManager>(std::move(slots));
    }
};

}  // namespace

void BuildSMBLoginHost(SceneObject& browser) {
    browser.Add<SMBLoginHost>();
}

}  // namespace RidizuZO
