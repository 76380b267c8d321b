// The setting root: pages and prompts that take the place of the play panel.

#include "shell/InterfaceAnimation.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/subtitles/TracksPanel.h"
#include "shell/prompts/ControllerAndHandTutorials.h"
#include "shell/widgets/MessageBoxPanel.h"

namespace RidizuZO {

namespace {

// `ShowSettingPage` finds a page again by its template's name, so the names must differ from each
// other.
const Template SubtitlePage{"SubtitleSetting", BuildSubtitleSettings};
const Template AudioTrackPage{"AudioTrackSetting", BuildAudioTrackSettings};
const Template TutorialPage{"ControllerAndHandTutorials", BuildControllerAndHandTutorials};

// Stored in the same setting as the start at which the prompt is next due, so it is tested before
// the two are compared.
constexpr int NeverAskAgain = -1;

/// The start from which the audio prompt shows again once it has been ignored: the first time at the next error, the
/// second time after ten starts, the third time never.
int NextAudioPrompt(int stored) {
    constexpr int QuietStarts = 10;
    if (stored == 0) return 1;
    // When the prompt is ignored at start 7, a stored 0 becomes 1 and a stored 1 becomes 17.
    // Ignoring it once more, with 17 stored, gives -1.
    return stored == 1 ? PlayerPrefsSetting::GetStartUpTime() + QuietStarts : NeverAskAgain;
}

}  // namespace

void InterfaceAnimation::ShowOrHideSettingRoot(bool show, SettingRootType type) {
    // Comes first because it may restore `CanShowPlayUI`, without which the `SetIsPlayUIShow`
    // below would refuse to bring the play panel back.
    DismissPrompt();
    // Null matches no template, so the pages that exist are hidden before the root appears.
    if (show) ShowSettingPage(nullptr);
    IsSettingsRootShow = show;
    _settingRoot->SetActive(show);
    SetIsPlayUIShow(!show);
    if (!show) return;

    switch (type) {
        case SettingRootType::SubtitleAndControllerSettings:
            return ShowSettingPage(CurrentTracksTab() == SubtitlesAndAudioTrackTab::Subtitles ? &SubtitlePage
                                                                                              : &AudioTrackPage);
        case SettingRootType::ControllerAndHandTutorials: return ShowSettingPage(&TutorialPage);
        case SettingRootType::VolumeGainTips: return ShowVolumeGainTips();
        case SettingRootType::AudioError: return ShowAudioError();
        case SettingRootType::VideoError: return ShowVideoError();
        case SettingRootType::None:
        case SettingRootType::ThumbStickTip: return;
    }
}

void InterfaceAnimation::ShowSettingPage(const Template* page) {
    // Goes through all the templates so that showing one page hides the others. A page is built
    // when it is first asked for and found by name from then on.
    for (const Template* candidate : {&SubtitlePage, &AudioTrackPage, &TutorialPage}) {
        SceneObject* object = _settingRoot->Find(candidate->name);
        if (!object && candidate == page) object = &_settingRoot->AddChild(page->name, page->build);
        if (object) object->SetActive(candidate == page);
    }
}

void InterfaceAnimation::CreateMessageBoxPanel(SceneObject& parent, const Caption& title, const Caption& message,
                                               Action okCallback, const Term& okTerm, Action noCallback,
                                               const Term& noTerm) {
    if (message.IsEmpty()) return;
    SceneObject& box = Instantiate({"MessageBox", BuildMessageBox}, &parent);
    box.Require<MessageBoxPanel>().Bind(title, message, std::move(okCallback), okTerm, std::move(noCallback), noTerm);
    // Boxes with another parent are not remembered, so `DismissPrompt` leaves them alone.
    if (_settingRoot == &parent) _messageBox = box;
}

// A prompt that was never answered would otherwise come back with the next one, and keep the play panel away.
void InterfaceAnimation::DismissPrompt() {
    if (!_messageBox) return;
    _messageBox->Destroy();
    CanShowPlayUI = true;
}

void InterfaceAnimation::ShowVolumeGainTips() {
    const auto acknowledge = [this] {
        // Stored only on the user's answer; a tip that `DismissPrompt` removes is not recorded as
        // shown.
        PlayerPrefsSetting::SetVolumeGainTipHadShow();
        ShowOrHideSettingRoot(false);
    };
    CreateMessageBoxPanel(*_settingRoot, {}, "Tips Volume Gain"_term, acknowledge, {});
}

void InterfaceAnimation::ShowVideoError() {
    // Both answers close the prompt in the same way and differ in the player method called at the
    // end. `CanShowPlayUI` is set before the root closes, since closing it asks for the play
    // panel.
    const auto closeAnd = [this](void (VideoPlayerCtrl::*answer)()) {
        return [this, answer] {
            CanShowPlayUI = true;
            ShowOrHideSettingRoot(false);
            std::invoke(answer, VideoPlayerCtrl::Singleton());
        };
    };
    // Has to follow the `DismissPrompt` in `ShowOrHideSettingRoot`, which can set this back to
    // true.
    CanShowPlayUI = false;
    CreateMessageBoxPanel(*_settingRoot, {}, "Tips Video Error"_term, closeAnd(&VideoPlayerCtrl::ContinueToPlayVideo),
                          "Userfeedback Yes"_term, closeAnd(&VideoPlayerCtrl::StopPlayAndBackToHome),
                          "Tutorials Exit"_term);
}

void InterfaceAnimation::ShowAudioError() {
    const auto playOn = [this] {
        VideoPlayerCtrl::Singleton()->IsIgnoreAudioError = true;
        VideoPlayerCtrl::Singleton()->ContinueToPlayVideo();
        // Needed even when no prompt was made: `ShowOrHideSettingRoot` has already opened the root
        // and hidden the play panel.
        ShowOrHideSettingRoot(false);
    };
    const int dueAt = PlayerPrefsSetting::GetNextShowAudioErrorStartUpTime();
    // With 17 stored, errors up to start 16 play on without asking, and from start 17 the prompt
    // shows again.
    if (dueAt == NeverAskAgain || PlayerPrefsSetting::GetStartUpTime() < dueAt) return playOn();

    const auto ignore = [playOn, dueAt] {
        // Only ignoring moves the due start on. After `leave` the stored value stands, so the next
        // audio error asks again.
        PlayerPrefsSetting::SetNextShowAudioErrorStartUpTime(NextAudioPrompt(dueAt));
        playOn();
    };
    const auto leave = [this] {
        ShowOrHideSettingRoot(false);
        VideoPlayerCtrl::Singleton()->StopPlayAndBackToHome();
    };
    // `ignore` sits in the place of `okCallback`, while `leave` is the `noCallback`, although its
    // button carries the term "Tutorials OK".
    CreateMessageBoxPanel(*_settingRoot, {}, "Tips Audio Error"_term, ignore, "Tutorials Ignore"_term, leave,
                          "Tutorials OK"_term);
}

}  // namespace RidizuZO
