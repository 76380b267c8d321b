#pragma once

#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// A button whose panel is open while it is enabled, and which Back stands in for.
using BackEventSpriteButtonBehaviour = HandlesBack<SpriteButtonBehaviour>;

/// A menu that Back hides.
class BackEventMenuScript : public BackEventBehaviour {
public:
    bool OnBackButtonClick() override;
};

/// A menu of the home interface. Back also deselects the button that opened it, if it has one.
class BackEventHomeMenuScript : public BackEventMenuScript {
public:
    explicit BackEventHomeMenuScript(Ref<SpriteButton> menuButton = {}) : _menuButton(std::move(menuButton)) {}
    bool OnBackButtonClick() override;

private:
    Ref<SpriteButton> _menuButton;
};

/// A menu of the play panel. Back also tells the panel that no menu is open.
class BackEventPlayMenuScript : public BackEventMenuScript {
public:
    bool OnBackButtonClick() override;
};

/// A page of a PC server, from which Back leads to that server's first page.
class BackToSelectPageScript final : public BackEventBehaviour {
public:
    bool OnBackButtonClick() override;
};

}  // namespace RidizuZO
