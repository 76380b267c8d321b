#pragma once

#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// One of the stars of the rating prompt. The stars share one score: each shows itself filled when the score shown
/// reaches it, the pointer on a star previews that score, and a click on one gives it.
class ZorvixScoreItem final : public SpriteButtonBehaviour {
public:
    explicit ZorvixScoreItem(int scoreIndex) : _scoreIndex(scoreIndex) {}

    /// The score given, 0 until a star is clicked.
    static int CurrentScore() { return _currentScore; }
    /// Stores it and shows it.
    static void SetCurrentScore(int score);

    /// Raised with the score to show: the one given, or the one that the pointer previews.
    static inline Event<int> OnZorvixScoreChanged;

private:
    void Awake() override;
    void OnButtonEntered() override { OnZorvixScoreChanged.Raise(_scoreIndex); }
    void OnButtonExited() override { OnZorvixScoreChanged.Raise(_currentScore); }
    void OnButtonClicked() override { SetCurrentScore(_scoreIndex); }

    void Show(int score);

    static inline int _currentScore = 0;
    int _scoreIndex;
};

/// Asks for a rating. Five stars lead to the store's page and fewer to the feedback form, where there are such, and
/// after either it never asks again. It takes every press of Back.
class ZorvixScoreTutorial final : public BackEventBehaviour {
public:
    static constexpr int TopScore = 5;

    struct Slots {
        Ref<SceneObject> starsPage;
        Ref<SceneObject> thanksPage;
        Ref<SpriteButton> laterButton;
        Ref<SpriteButton> commitButton;
        Ref<SpriteButton> tipsOKButton;
    };

    explicit ZorvixScoreTutorial(Slots slots) : _slots(std::move(slots)) {}

    bool OnBackButtonClick() override;

private:
    void Awake() override;

    void Commit();

    Slots _slots;
};

void BuildZorvixScore(SceneObject& panel);

}  // namespace RidizuZO
