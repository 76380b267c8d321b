#pragma once

#include "platform/ui/text/Caption.h"
#include "shell/theme/Builders.h"
#include "shell/theme/Place.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {

struct InputFieldLook {
    /// Shown while the field is empty.
    Caption placeholder;
    ZorVixInputField::ContentType contentType = ZorVixInputField::ContentType::Standard;
    ZorVixInputField::LineType lineType = ZorVixInputField::LineType::SingleLine;
    int characterLimit = 0;
    /// Off for logins and for names from servers, which are never read as markup.
    bool richText = false;
    /// A multi-line field only: a bar at the right edge that shows and moves the part of the text in view.
    bool verticalScrollbar = false;
};

/// A text field: a sunken box whose text slides inside it, with its placeholder, caret and selection. Natural size:
/// as wide as the parent and one target high. Its scrollbar, when it has one, is "Scrollbar".
ZorVixInputField& InputField(Node parent, std::string name, const Place& place = {}, const InputFieldLook& look = {});

/// A field of a login dialog, in the one look that every login shares.
struct LoginFieldParts {
    Ref<ZorVixInputField> input;
    Ref<SceneObject> whole;  ///< The heading and the field, shown or hidden together.
    Ref<SceneObject> ring;   ///< Around the field while it takes the keys.
    Ref<Image> icon;         ///< Lit while the field takes the keys.
};

/// Its icon and label over it ("`name`Heading"), and the field ("`name`/Field") with its ring ("`name`/Border").
LoginFieldParts LoginField(Node parent, const std::string& name, IconName icon, Caption label,
                           const InputFieldLook& look = {});

/// Rings and lights the field that takes the keys, and lets the ring of another go.
void ShowLoginFieldSelected(const LoginFieldParts& field, bool selected);

}  // namespace RidizuZO
