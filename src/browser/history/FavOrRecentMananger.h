#pragma once

#include <string>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

class FavOrRecentScrollView;

/// The right column of the browser, and the way to its two lists: the favourites and what was played recently.
/// Main thread only.
class FavOrRecentMananger final : public SceneSingleton<FavOrRecentMananger> {
public:
    FavOrRecentMananger(Ref<FavOrRecentScrollView> favourites, Ref<FavOrRecentScrollView> recents,
                        Ref<SceneObject> mask);

    /// Reads both lists from the library again.
    void SetFavOrRecListFromDataBase();
    /// A row of a video or picture was written, respectively deleted.
    void UpdateFavOrRecList(const MediaPtr& media);
    void DeleteFavOrRecInfo(const std::string& address);
    void SetAllViewDataDirty();

    /// What each list shows, newest first.
    RecordList GetFavInfoList() const;
    RecordList GetRecInfoList() const;
    int FavoriteListCount() const;
    int RecentlyListCount() const;

    /// Whether the recents show more than the machine's own media. It is kept in the settings.
    bool ShowNetWorkHistory() const { return _showNetWorkHistory; }
    void SetShowNetWorkHistory(bool show);

    void ShowRecentlyBackMask(bool show);
    /// Both lists ignore the pointer while a menu is open.
    void DisableContentInteractable();
    void EnableContentInteractable();

private:
    void SingletonAwake() override;

    Ref<FavOrRecentScrollView> _favScrollView;
    Ref<FavOrRecentScrollView> _recentScrollView;
    Ref<SceneObject> _recentlyBlackMask;
    bool _showNetWorkHistory = true;
};

}  // namespace RidizuZO
