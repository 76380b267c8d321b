#pragma once

#include "media/records/RecordFwd.h"
#include "shell/menu/MainButtonBehaviour.h"

/// The browser's two buttons in the play panel's main row. Each goes on an `IconButton` that keeps its selection and
/// has a tip.
namespace RidizuZO {

/// Makes what is playing a favourite, or takes that back. It sets its own icon and tip, and hides for a cast and in a
/// room.
class FavoriteButtonScript final : public MainButtonBehaviour {
public:
    FavoriteButtonScript() : MainButtonBehaviour(MainButtonClickType::Favorite) {}

    bool CurVideoIsFavourite() const { return _isSelected; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;

    void SetCurVideoIsFavourite(bool isFavourite);
    void OnCurrentMediaFileChanged(const MediaPtr& media);
    void OnVideoFileUnFavourite(const MediaPtr& media);
};

/// Shows or hides the browser over what is playing.
class DirItemScript final : public MainButtonBehaviour {
public:
    DirItemScript() : MainButtonBehaviour(MainButtonClickType::Dir) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
