#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace platform {
class Text;
}

/// The buttons of the panel of favourites and recents.
namespace RidizuZO {

class FileItemEvent;

/// One of its two tabs. The current one is kept in the settings, and is disabled, since a click would do nothing.
class RecentlyTabButton final : public GroupSpriteButtonBehaviour<FavoriteRecentlyTab> {
public:
    RecentlyTabButton(FavoriteRecentlyTab tab, SceneObject& page)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

    static FavoriteRecentlyTab CurrentRecentlyTab();
    static inline Event<> OnFavoriteRecentlyTabChanged;

private:
    void Awake() override;
    void SetButtonStatus() override;
    FavoriteRecentlyTab GetCurrentType() override { return CurrentRecentlyTab(); }
    void SetCurrentType() override;

    Ref<SceneObject> _currentRoot;
};

/// Asks whether to clear the list on show.
class RecentlyCleanUp final : public SpriteButtonBehaviour {
public:
    RecentlyCleanUp(SceneObject& popUp, Text& question);

private:
    void OnButtonClicked() override;

    Ref<SceneObject> _cleanPopUp;
    Ref<Text> _question;
};

/// The answer yes. It takes the time off each entry that the list shows; no file or row is deleted.
class RecentlyClearUPSure final : public SpriteButtonBehaviour {
public:
    explicit RecentlyClearUPSure(SceneObject& popUp) : _popUp(popUp) {}

private:
    void OnButtonClicked() override;

    Ref<SceneObject> _popUp;
};

/// On a tile: takes its record off the list that it is in.
class FavoriteDeleteButton final : public SpriteButtonBehaviour {
public:
    explicit FavoriteDeleteButton(FileItemEvent& tile);

private:
    void OnButtonClicked() override;

    Ref<FileItemEvent> _fileItemEvent;
};

/// How many favourites, or recents, the library has, leaving out what is hidden now.
int CountMediaWith(DBMediaTableColumn time);

}  // namespace RidizuZO
