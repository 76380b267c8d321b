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
    const std::string appId = PlayerPrefsSetting::GetStoreAppId();
    if (!appId.empty()) desktop::OpenUrl(PlayerPrefsSetting::GetStoreAddress() + "/item/" + appId);
}

}  // namespace

void ZorvixScoreTutorial::Awake() {
    _slots.laterButton->OnButtonClicked.Subscribe(this, Finish);
    _slots.commitButton->OnButtonClicked.Subscribe(this, &ZorvixScoreTutorial::Commit);
    _slots.tipsOKButton->OnButtonClicked.Subscribe(this, FinishAtStore);
    for (int score = 1; score <= TopScore; ++score) {
        SpriteButton& star = *_slots.stars[score - 1];
        star.OnButtonEntered.Subscribe(this, [this, score] { ShowScore(score); });
        star.OnButtonExited.Subscribe(this, [this] { ShowScore(_currentScore); });
        star.OnButtonClicked.Subscribe(this, [this, score] { ShowScore(_currentScore = score); });
    }
    ShowScore(0);
}

void ZorvixScoreTutorial::ShowScore(int score) {
    for (int index = 0; index < TopScore; ++index) {
        IconOf(*_slots.stars[index]).SetSprite(index < score ? "star"_icon : "star_border"_icon);
    }
    _slots.commitButton->SetDisabled(_currentScore == 0);
}

void ZorvixScoreTutorial::Commit() {
    PlayerPrefsSetting::SetOldVersionScoreFlag(-1);
    if (_currentScore == TopScore) {
        _slots.starsPage->SetActive(false);
        _slots.thanksPage->SetActive(true);
    } else {
        Finish();
        UserFeedbackUIManager::ShowForm();
    }
}

bool ZorvixScoreTutorial::OnBackButtonClick() {
    if (_slots.thanksPage->IsActive()) Finish();
    return true;
}

void BuildZorvixScore(SceneObject& panel) {
    Locate(panel, Whole);
    ZorvixScoreTutorial::Slots slots{.starsPage = Area(panel, "Stars"), .thanksPage = Area(panel, "Thanks")};

    const DialogParts stars = AsDialog(*slots.starsPage, "Score Title"_term);
    Paragraph(stars.body, "Text", "Score Text"_term);
    auto& row = Row(stars.body, "Stars", {}, {.gap = theme::GapSmall, .align = Anchor::Center});
    for (size_t index = 0; index < slots.stars.size(); ++index) {
        slots.stars[index] = IconButton(row, fmt::format("Star{}", index + 1), "star_border"_icon, {.size = {104}});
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
