#include "pcserver/login/QuillcastLoginManager.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcServerApi.h"
#include "pcserver/login/QuillcastLoginTemplate.h"
#include "platform/ui/graphics/Image.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/SpriteButtonBehaviour.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void ShowNetworkError() {
    if (TipsManager* tips = TipsManager::Singleton())
        tips->ShowTips("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error);
}

}  // namespace

QuillcastLoginManager::Login QuillcastLoginManager::Tidy(const std::string& typedHost, const std::string& typedName) {
    Login login;
    std::ranges::copy_if(typedHost, std::back_inserter(login.ip), [](char c) { return !IsBlank(c); });
    const auto first = std::ranges::find_if_not(typedName, IsBlank);
    const auto last = std::find_if_not(typedName.rbegin(), typedName.rend(), IsBlank).base();
    if (first < last) login.hostname.assign(first, last);
    return login;
}

namespace {

constexpr float KeyboardSeconds = 0.2f;
constexpr float SpinDegreesPerFrame = -2;

void ShowKeyboard() {
    const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    ZorVixKeyboardManager::Singleton()->ShowKeyboard(pose.position, pose.angles, KeyboardSeconds);
}

}  // namespace

void QuillcastLoginManager::ShowQuilcastLoginUI() {
    if (!Singleton()) {
        // Made hidden; it wakes, and becomes the singleton, as it is first shown.
        SceneObject& canvas = *InterfaceAnimation::Singleton()->Object().Parent();
        canvas.AddChild("QuillcastLoginUI", BuildQuillcastLoginPanel).SetActive(true);
    }
    Singleton()->ShowQuillcastLoginUI();
}

void QuillcastLoginManager::HideIfShown() {
    if (Singleton() && _isShown) Singleton()->HideQuilcastLoginUI();
}

void QuillcastLoginManager::SingletonAwake() {
    OnClick(*_slots.sureButton, [this] { StartLogin(); });
    OnClick(*_slots.cancelButton, [this] { Cancel(); });
    for (const auto& [field, type] :
         {std::pair{_slots.host, InputFieldType::Host}, std::pair{_slots.serverName, InputFieldType::ServerName}}) {
        field->onSelect.Subscribe(this, [this, type](const std::string&) { SetInputField(type); });
        field->onValueChanged.Subscribe(this, [this, type](const std::string& text) {
            SetSureButtonStatus();
            // The keyboard's line above its keys shows what the field holds, unless an input method composes there.
            ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
            if (type == _curInputFieldType && keyboards && !keyboards->IsRimeInput()) keyboards->SetPreEdit(text);
        });
        // Return from a real keyboard does what the on-screen one does.
        field->onSubmit.Subscribe(this, [this](const std::string&) { OnEnterKeyClick(); });
    }
}

void QuillcastLoginManager::ShowQuillcastLoginUI() {
    _isShown = KeyboardRouting::isQuillcastLoginUIShow = true;
    Object().SetActive(true);
    AddKeyboardEvent();
    SetSureButtonStatus();
    SetInputField(InputFieldType::Host);
    _slots.host->SetText("");
    if (std::exchange(_isNameTaken, false)) _slots.serverName->SetText("");
    // Typed again key by key, so that the field's own rules apply.
    for (const char c : PlayerPrefsSetting::GetQuilcastHostAddress()) OnVRKeyboardButtonDown(std::u16string(1, c));
    ShowLoadingImage(false);
    Object().Require<PopupAnimation>().PopAnimation();
    ShowKeyboard();
}

void QuillcastLoginManager::HideQuilcastLoginUI() {
    Object().Require<PopupAnimation>().UnPopAnimation();
    _isShown = KeyboardRouting::isQuillcastLoginUIShow = false;
    ShowLoadingImage(false);
    ZorVixKeyboardManager::Singleton()->HideKeyboard(KeyboardSeconds);
}

void QuillcastLoginManager::Cancel() {
    if (ChannelScrollViewManager::Singleton()->CurChannelType() == ChannelType::Network) {
        NetworkUIManager::BackToDeviceInterface();
    }
    HideQuilcastLoginUI();
}

void QuillcastLoginManager::OnDisable() {
    _isShown = KeyboardRouting::isQuillcastLoginUIShow = false;
    RemoveKeyboardEvent();
}

void QuillcastLoginManager::Update() {
    if (_slots.loadingImage->IsActiveSelf()) {
        SceneObject& spinner = *_slots.loadingImage;
        spinner.SetLocalRotation(spinner.LocalRotation() * Euler(0, 0, SpinDegreesPerFrame));
    }
}

void QuillcastLoginManager::AddKeyboardEvent() {
    ZorVixKeyboardManager& keyboards = *ZorVixKeyboardManager::Singleton();
    keyboards.RemoveAllEvent();
    keyboards.OnVRKeyboardButtonClick.Subscribe(this, &QuillcastLoginManager::OnVRKeyboardButtonDown);
    keyboards.OnBackspaceKeyClick.Subscribe(this, &QuillcastLoginManager::OnBackspaceKeyClick);
    keyboards.OnEnterKeyClick.Subscribe(this, &QuillcastLoginManager::OnEnterKeyClick);
}

void QuillcastLoginManager::RemoveKeyboardEvent() {
    if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton()) {
        keyboards->OnVRKeyboardButtonClick.Unsubscribe(this, &QuillcastLoginManager::OnVRKeyboardButtonDown);
        keyboards->OnBackspaceKeyClick.Unsubscribe(this, &QuillcastLoginManager::OnBackspaceKeyClick);
        keyboards->OnEnterKeyClick.Unsubscribe(this, &QuillcastLoginManager::OnEnterKeyClick);
    }
}

ZorVixInputField& QuillcastLoginManager::Selected() const {
    return _curInputFieldType == InputFieldType::Host ? *_slots.host : *_slots.serverName;
}

void QuillcastLoginManager::SetInputField(InputFieldType type) {
    _curInputFieldType = type;
    for (const auto& [look, isSelected] : {std::pair{&_slots.hostLook, type == InputFieldType::Host},
                                           std::pair{&_slots.serverNameLook, type == InputFieldType::ServerName}}) {
        ShowLoginFieldSelected(*look, isSelected);
    }
    (type == InputFieldType::Host ? *_slots.serverName : *_slots.host).DeactivateInputField();
    Selected().ActivateInputField();
    if (!ZorVixKeyboardManager::Singleton()->IsKeyBoardShow()) ShowKeyboard();
}

void QuillcastLoginManager::OnVRKeyboardButtonDown(const std::u16string& key) {
    if (_isLoading || key.size() != 1) return;
    Selected().ProcessEvent({.character = key[0]});
    SetSureButtonStatus();
}

void QuillcastLoginManager::OnBackspaceKeyClick() {
    if (_isLoading) return;
    Selected().ProcessEvent({.key = platform::Key::Backspace});
    SetSureButtonStatus();
}

void QuillcastLoginManager::OnEnterKeyClick() {
    if (_isLoading) return;
    if (_curInputFieldType == InputFieldType::Host) return SetInputField(InputFieldType::ServerName);
    if (!_slots.host->text().empty()) StartLogin();
}

void QuillcastLoginManager::SetSureButtonStatus() {
    _slots.sureButton->SetDisabled(_isLoading || _slots.host->text().empty(), false);
}

void QuillcastLoginManager::ShowLoadingImage(bool show) {
    _slots.sureText->SetActive(!show);
    _slots.loadingImage->SetActive(show);
    _isLoading = show;
    SetSureButtonStatus();
}

void QuillcastLoginManager::StartLogin() {
    if (_isLoading) return;
    LoginQuillcast(_slots.host->text(), _slots.serverName->text());
}

void QuillcastLoginManager::LoginQuillcast(const std::string& typedHost, const std::string& typedName) {
    const Login login = Tidy(typedHost, typedName);
    CoroutineManager::StopCoroutine(_loginCoroutine2);
    if (!login.ip.empty()) ShowLoadingImage(true);
    const Ref<QuillcastLoginManager> self(*this);
    _loginCoroutine2 = CoroutineManager::StartCoroutine(LoginQuillcastCoroutine2(
        login,
        [self] {
            if (!self) return;
            // The name was that PC's: the next PC added is named anew. A failed login keeps it for another try.
            self->_isNameTaken = true;
            if (ChannelScrollViewManager::Singleton()->CurChannelType() == ChannelType::Quillcast) self->Cancel();
        },
        [self] {
            if (self) self->ShowLoadingImage(false);
        }));
    PlayerPrefsSetting::SetQuilcastHostAddress(login.ip);
}

Job<> QuillcastLoginManager::LoginQuillcastCoroutine2(Login login, std::function<void()> onEntered,
                                                      std::function<void()> onFailed) {
    co_await CM::NextStep();
    if (login.ip.empty()) {
        UIThread::Singleton()->Enqueue([onFailed] {
            ShowNetworkError();
            if (onFailed) onFailed();
        });
        LogHelper::Error("Wrong Format ip address: {}", login.ip);
        co_return;
    }
    if (login.hostname.empty()) login.hostname = login.ip;
    LogHelper::Info("Resolved ip: {}, port: {}", login.ip, PcServerApi::Port);

    const std::string deviceId = login.ip + "&&zorvix&&dir_node&&";
    DevicePtr device = DataBaseManager::Singleton()->GetDeviceWithDeviceID(deviceId);
    if (!RecordCast<QuillcastDeviceInfo>(device)) {
        auto pc = std::make_shared<QuillcastDeviceInfo>();
        pc->PathOrUrl = deviceId;
        pc->ip = login.ip;
        pc->SetFileName(login.hostname);
        device = pc;
    }
    NewQuillcastManager::DoDetectDevice(
        login.ip,
        [login, deviceId, device, onEntered] {
            DataBaseManager::Singleton()->AddOrUpdateDevice(deviceId, login.hostname,
                                                            DeviceTable::DeviceType_Quillcast_User_Customized);
            const DevicePtr saved = DataBaseManager::Singleton()->GetDeviceWithDeviceID(deviceId);
            UIThread::Singleton()->Enqueue([saved = saved ? saved : device, onEntered] {
                NetworkManager& network = *NetworkManager::Singleton();
                if (ChannelScrollViewManager::Singleton()->CurChannelType() != ChannelType::Quillcast) {
                    network.EnterNetworkDevice(saved);
                } else {
                    network.EnterQuillcastSelectPage(saved);
                    LogHelper::Info("Quillcast start share Screen");
                }
                if (FavOrRecentMananger* history = FavOrRecentMananger::Singleton())
                    history->SetFavOrRecListFromDataBase();
                if (onEntered) onEntered();
            });
        },
        [onFailed] {
            UIThread::Singleton()->Enqueue([onFailed] {
                ShowNetworkError();
                if (onFailed) onFailed();
            });
        });
}

}  // namespace RidizuZO
