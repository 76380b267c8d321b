#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The button that has the classifier choose the layout. It is disabled while the classifier's own answer is in force.
class AutoTextureType final : public SpriteButtonBehaviour {
public:
    /// Forgets the user's choice, stores the classifier's in the record, and applies the best that the record has
    /// then. Without a record it does nothing.
    static void AutoPredict();

    /// The layout class of the frame on show, or -1.
    static int PredictByCurrentTexture();

private:
    void Awake() override;
    void OnEnable() override { CheckRcgType(); }
    void OnButtonClicked() override { AutoPredict(); }
    void CheckRcgType();
};

}  // namespace RidizuZO
