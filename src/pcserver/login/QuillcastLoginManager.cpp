#include "pcserver/login/QuillcastLoginManager.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcServerApi.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void ShowNetworkError() {
    TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error);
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

void QuillcastLoginManager::LoginQuillcast(const std::string& typedHost, const std::string& typedName) {
    const Login login = Tidy(typedHost, typedName);
    CoroutineManager::StopCoroutine(_loginCoroutine2);
    _loginCoroutine2 = CoroutineManager::StartCoroutine(LoginQuillcastCoroutine2(login, {}, {}));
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
