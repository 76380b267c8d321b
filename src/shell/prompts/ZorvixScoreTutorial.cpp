/*
 * Runs the rating prompt: the stars share one static score, and an event keeps their icons and the
 * commit button in step with it. A click on a star stores the score, and committing it leads
 * either to the thanks page and on to the store, or straight to the feedback form. Each way out of
 * the prompt goes through `Finish`.
 */
#include "shell/prompts/ZorvixScoreTutorial.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/system/Desktop.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/theme/Controls.h"
#include "telemetry/UserFeedbackUIManager.h"

namespace RidizuZO {
namespace {

void Finish() {
    MainTutorialManager::Singleton()->FinishTutorial();
}

void FinishAtStore() {
    Finish();
    // Without an app id the prompt just closes and no page is opened.
    const std::string appId = PlayerPrefsSetting::GetStoreAppId();
    if (!appId.empty()) desktop::OpenUrl(PlayerPrefsSetting::GetStoreAddress() + "/item/" + appId);
}

}  // namespace

void ZorvixScoreItem::SetCurrentScore(int score) {
    // Stored before the event is raised, because the commit button's handler reads `CurrentScore`
    // and not the argument.
    _currentScore = score;
    OnZorvixScoreChanged.Raise(score);
}

void ZorvixScoreItem::Awake() {
    SpriteButtonBehaviour::Awake();
    OnZorvixScoreChanged.Subscribe(this, &ZorvixScoreItem::Show);
    Show(_currentScore);
}

void ZorvixScoreItem::Show(int score) {
    // A score of 3 fills the stars 1 to 3 and leaves 4 and 5 as outlines, and 0 fills none.
    IconOf(Object()).SetSprite(score >= _scoreIndex ? "star"_icon : "star_border"_icon);
}

void ZorvixScoreTutorial::Awake() {
    // A prompt starts unrated, whatever an earlier one in this process was given.
    ZorvixScoreItem::SetCurrentScore(0);
    _slots.laterButton->OnButtonClicked.Subscribe(this, Finish);
    _slots.commitButton->OnButtonClicked.Subscribe(this, &ZorvixScoreTutorial::Commit);
    _slots.tipsOKButton->OnButtonClicked.Subscribe(this, FinishAtStore);
    // The reset to 0 above ran before the subscription below, so it did not reach this button.
    _slots.commitButton->SetDisabled(true, false);
    // The argument may be a mere preview from the pointer, so the score given decides instead.
    ZorvixScoreItem::OnZorvixScoreChanged.Subscribe(
        this, [this](int) { _slots.commitButton->SetDisabled(ZorvixScoreItem::CurrentScore() == 0); });
}

void ZorvixScoreTutorial::Commit() {
    // Written before the branch, so that both outcomes record it. The later button leaves the flag
    // as it is.
    PlayerPrefsSetting::SetOldVersionScoreFlag(-1);
    if (ZorvixScoreItem::CurrentScore() == TopScore) {
        _slots.starsPage->SetActive(false);
        _slots.thanksPage->SetActive(true);
    } else {
        Finish();
        UserFeedbackUIManager::ShowForm();
    }
}

bool ZorvixScoreTutorial::OnBackButtonClick() {
    // On the stars page Back is taken but changes nothing.
    if (_slots.thanksPage->IsActive()) Finish();
    return true;
}

void BuildZorvixScore(SceneObject& panel) {
    Locate(panel, Whole);
    ZorvixScoreTutorial::Slots slots{.starsPage = Area(panel, "Stars"), .thanksPage = Area(panel, "Thanks")};

    const DialogParts stars = AsDialog(*slots.starsPage, "Score Title"_term);
    Paragraph(stars.body, "Text", "Score Text"_term);
    auto& row = Row(stars.body, "Stars", {}, {.gap = theme::GapSmall, .align = Anchor::Center});
    for (int index = 1; index <= ZorvixScoreTutorial::TopScore; ++index) {
        IconButton(row, fmt::format("Star{}", index), "star_border"_icon, {.size = {104}})
            .Object()
            .Add<ZorvixScoreItem>(index);
    }
    slots.laterButton = TextButton(stars.buttons, "ScoreLater", "Score Later"_term);
    slots.commitButton =
        TextButton(stars.buttons, "ScoreCommit", "Score Commit"_term, {}, {.style = ButtonStyle::Primary});

    const DialogParts thanks = AsDialog(*slots.thanksPage, "Score Thanks Title"_term);
    Paragraph(thanks.body, "Text", "Score Thanks Text"_term);
    slots.tipsOKButton =
        TextButton(thanks.buttons, "ScoreOK", "Tutorials OK"_term, {.size = {176}}, {.style = ButtonStyle::Primary});
    slots.thanksPage->SetActive(false);

    panel.Add<ZorvixScoreTutorial>(std::move(slots));
}

}  // namespace RidizuZO
