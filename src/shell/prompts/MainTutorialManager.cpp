/*
 * Steps through the start-up prompts in the order of the TutorialsType values and shows those that
 * are needed. StartShowTutorials begins the walk, and each prompt calls FinishTutorial to move it
 * on, until none is left and the manager destroys itself. ShowCurrent stores the mark of a prompt
 * before building it, so one that is cut short by closing the app still counts as shown. The
 * server's notice is fetched on the side and does not hold up the walk.
 */
#include "shell/prompts/MainTutorialManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Ticks.h"
#include "platform/net/HttpClient.h"
#include "shell/prompts/StartUpPrompts.h"
#include "shell/prompts/ZorvixScoreTutorial.h"
#include "shell/theme/Place.h"

namespace RidizuZO {
namespace {

/// The minutes of use after which a rating is asked for, once each.
constexpr std::array ScoreMilestones{120, 300, 600};
// A stored flag with this value stops the requests for a rating, whatever the time of use.
constexpr int HasRated = -1;

}  // namespace

void MainTutorialManager::SingletonAwake() {
    _appStartUpTime = PlayerPrefsSetting::GetStartUpTime();
    // The usage times are read once, so a milestone that is passed later in the run does not count
    // for this manager.
    _appDurationTime = PlayerPrefsSetting::GetDurationTime();
    _appLastScoreTutorialTime = PlayerPrefsSetting::GetScoreTutorialTime();
    if (const std::string url = RemoteMsgUrl(); !url.empty()) StartRoutine(FetchNotice(url));
}

std::string MainTutorialManager::RemoteMsgKey() {
    return "Quest" + HelperScript::GetVersion();
}

std::string MainTutorialManager::RemoteMsgUrl() {
    return PlayerPrefsSetting::GetRemoteMsgUrl();
}

// The address comes by value because the routine can outlive the caller's string.
Routine MainTutorialManager::FetchNotice(std::string url) {
    HttpClient client;
    const PendingRequest request = client.Start({.url = std::move(url),
                                                 .method = "POST",
                                                 .headers = {{"Content-Type", "application/json"}},
                                                 .body = RemoteNotice::RequestBody(RemoteMsgMethod(), RemoteMsgKey())});
    while (!request.IsDone()) co_await NextFrame();
    LogHelper::Debug("RemoteMessageManager post responseCode : {}", request.Response().status);
    // With any other status `_notice` keeps its defaults, an id of -1 and no text.
    if (request.Response().status == 200) _notice = RemoteNotice::Read(request.Response().body);
}

void MainTutorialManager::StartShowTutorials() {
    ActionManager::OnTutorialShow.Raise(true);
    Object().SetAsLastSibling();
    ShowNextTutorial();
}

void MainTutorialManager::FinishTutorial() {
    // The old prompt goes before the next is added, since this call would destroy the new one as
    // well.
    Object().DestroyChildren();
    ShowNextTutorial();
}

void MainTutorialManager::ShowNextTutorial() {
    // The walk adds one to the enum value each time, starting from None. ScoreTutorial has to stay
    // the last value, as the loop stops there and would never reach a type behind it.
    while (_currentType != TutorialsType::ScoreTutorial) {
        LogHelper::Info("ShowNextTutorial before _currentType :{}", EnumName(_currentType));
        _currentType = TutorialsType(static_cast<int>(_currentType) + 1);
        const bool isNeeded = NeedShowTutorial();
        LogHelper::Info("ShowNextTutorial after NeedShowTutorial() :{}, _currentType :{}", isNeeded,
                        EnumName(_currentType));
        if (isNeeded) return ShowCurrent();
    }
    // Reached only when no further prompt is needed. Destroying the object makes `Singleton()`
    // null, which is how IsTutorialing turns false.
    ActionManager::OnTutorialShow.Raise(false);
    Object().Destroy();
}

bool MainTutorialManager::NeedShowTutorial() const {
    LogHelper::Info("NeedShowTutorial _currentType :{}", EnumName(_currentType));
    const std::string newsShown = PlayerPrefsSetting::GetNewFeaturesFlag();
    switch (_currentType) {
        case TutorialsType::NewFeature:
            LogHelper::Info("MainTutorialManager NeedShowTutorial GetNewFeaturesFlag :{}, Version: {}", newsShown,
                            HelperScript::GetVersion());
            [[fallthrough]];
        // Both prompts depend on the same flag, and only showing NewFeature updates it.
        // StartTutorial therefore has to come earlier in the enum, or it would find the flag
        // already set to this version.
        case TutorialsType::StartTutorial: return newsShown != HelperScript::GetVersion();
        case TutorialsType::ScoreTutorial: return NeedShowScore();
        case TutorialsType::RemoteMsgTutorial:  // Notices are switched off.
        case TutorialsType::None: break;
    }
    return false;
}

bool MainTutorialManager::NeedShowScore() const {
    const int flag = PlayerPrefsSetting::GetOldVersionScoreFlag();
    LogHelper::Info("GetOldVersionScoreFlag : {}, _appStartUpTime : {}", flag, _appStartUpTime);
    // Asks when a milestone lies after the last request and within the time used. With the last
    // request at 130 and 350 minutes used, 120 is past but 300 qualifies. ShowCurrent then stores
    // 350, so the next request waits for 600. Someone who reaches 650 without a request is asked
    // once, not three times.
    return flag != HasRated && std::ranges::any_of(ScoreMilestones, [this](int minutes) {
               return _appLastScoreTutorialTime < minutes && minutes <= _appDurationTime;
           });
}

void MainTutorialManager::ShowCurrent() {
    switch (_currentType) {
        case TutorialsType::StartTutorial:
            PlayerPrefsSetting::SetStartUpDate(ticks::Format(ticks::LocalNow()));
            Object().AddChild("StartUpTutorial", BuildStartUpTutorial);
            break;
        case TutorialsType::NewFeature:
            PlayerPrefsSetting::SetNewFeaturesFlag(HelperScript::GetVersion());
            Object().AddChild("NewFeature", BuildNewFeature);
            break;
        case TutorialsType::RemoteMsgTutorial:
            // `value()` below throws when the notice has no text, so letting this type through
            // NeedShowTutorial would also take a check of PendingNotice.
            PlayerPrefsSetting::SetRemoteMsgVersionId(_notice.id);
            Object()
                .AddChild("RemoteMessage", BuildRemoteMessage)
                .Require<RemoteMessageManager>()
                .ShowRemoteMsg(_notice.text.value());
            break;
        case TutorialsType::ScoreTutorial:
            PlayerPrefsSetting::SetScoreTutorialTime(_appDurationTime);
            Object().AddChild("ZorvixScore", BuildZorvixScore);
            break;
        case TutorialsType::None: break;
    }
}

void BuildMainTutorials(SceneObject& root) {
    Locate(root, {.size = {0, 0}, .offset = {0, 240}});
    root.Add<MainTutorialManager>();
}

}  // namespace RidizuZO
