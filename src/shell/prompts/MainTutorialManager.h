#pragma once

#include <optional>

#include "foundation/SceneSingleton.h"
#include "shell/prompts/RemoteMessage.h"

namespace RidizuZO {

/// Shows the prompts that follow start-up, one after the other: the tutorial and the news after an install or an
/// update, and the request for a rating after some hours of use. Then it destroys itself, so `Singleton()` is null for
/// most of a run. Each prompt is a child of its object.
class MainTutorialManager final : public SceneSingleton<MainTutorialManager> {
public:
    /// False when there is no manager.
    static bool IsTutorialing() { return Singleton() != nullptr; }

    /// Raised with false after the last prompt.
    static inline Event<bool> IsTutorialChanged;

    void StartShowTutorials();

    /// For the prompt on show: destroys it, and goes on to the next.
    void FinishTutorial();

    /// What the request for a notice is made of. The address is a setting, and none is asked for while it is empty.
    static std::string RemoteMsgMethod() { return "getUploadMsg"; }
    static std::string RemoteMsgKey();
    static std::string RemoteMsgUrl();

    /// The notice that the server has for this version, in the user's language, if it is new and has started.
    const std::optional<RemoteSubLanguageInfo>& PendingNotice() const { return _notice.text; }

private:
    void SingletonAwake() override;
    void SingletonDestroy() override { IsTutorialChanged.Raise(false); }

    void ShowNextTutorial();
    bool NeedShowTutorial() const;
    bool NeedShowScore() const;
    void ShowCurrent();
    Routine FetchNotice(std::string url);

    TutorialsType _currentType = TutorialsType::None;
    RemoteNotice _notice;
    int _appStartUpTime = 0;
    int _appDurationTime = 0;
    int _appLastScoreTutorialTime = 0;
};

/// The template of the manager, for the player canvas.
void BuildMainTutorials(SceneObject& root);

}  // namespace RidizuZO
