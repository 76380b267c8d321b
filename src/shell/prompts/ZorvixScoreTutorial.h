#pragma once

#include <array>

#include "shell/back/BackEventBehaviour.h"

namespace RidizuZO {

class SpriteButton;

/// Asks for a rating. Five stars lead to the store's page and fewer to the feedback form, where there are such, and
/// after either it never asks again. It takes every press of Back.
class ZorvixScoreTutorial final : public BackEventBehaviour {
public:
    static constexpr int TopScore = 5;

    struct Slots {
        Ref<SceneObject> starsPage;
        Ref<SceneObject> thanksPage;
        std::array<Ref<SpriteButton>, TopScore> stars;
        Ref<SpriteButton> laterButton;
        Ref<SpriteButton> commitButton;
        Ref<SpriteButton> tipsOKButton;
    };

    explicit ZorvixScoreTutorial(Slots slots) : _slots(std::move(slots)) {}

    bool OnBackButtonClick() override;

private:
    void Awake() override;

    void ShowScore(int score);
    void Commit();

    Slots _slots;
    int _currentScore = 0;
};

void BuildZorvixScore(SceneObject& panel);

}  // namespace RidizuZO
