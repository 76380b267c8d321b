#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"

namespace RidizuZO {

/// One character frame of a fixed-length code entry, with a look at rest and one while it is the frame being typed
/// into. Its owner decides which frame is active and what each shows, and reads the code back from their texts.
class FindFriendFrameItem final : public Component {
public:
    struct Slots {
        Ref<Text> inputText;
        Ref<Image> inputBackground;
    };
    explicit FindFriendFrameItem(Slots slots) : _slots(std::move(slots)) {}

    void SetInputStatus(bool active);
    /// Leaves the look alone.
    void SetInputFieldText(const std::string& text);
    std::string Text() const;

    Color normalColor;
    Color selectColor;

private:
    Slots _slots;
};

}  // namespace RidizuZO
