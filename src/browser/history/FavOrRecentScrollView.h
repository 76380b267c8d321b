#pragma once

#include "browser/lists/TileScrollView.h"

namespace RidizuZO {

/// A list of the media of every source that carry a certain time, the latest first. It is read from the library each
/// time it is shown.
class FavOrRecentScrollView : public TileScrollView {
public:
    struct Slots {
        TileLayout layout;
        Ref<SceneObject> imageBackGround;
        Ref<SceneObject> cleanUpButton;  ///< Shared by both lists. It shows while the one on show has entries.
    };

    /// Only the newest read applies its list: the worker can call back an earlier one after it, with what the library
    /// held before.
    void SetListFromDataBase();
    /// Decides anew which of the records are shown.
    void FilterList();
    /// Takes in a row that was written, whether or not it belongs here.
    virtual void UpdateList(const MediaPtr& media) = 0;

    const TileLayout& Layout() const override { return _slots.layout; }

protected:
    FavOrRecentScrollView(ScrollViewType type, Slots slots) : TileScrollView(type), _slots(std::move(slots)) {}

    virtual bool Admits(const BaseFileInfo&) const { return true; }
    /// Copies a row into the record that is kept for it. False when there is none.
    bool UpdateKept(const MediaFileInfo& media);

private:
    void OnEnable() override { SetListFromDataBase(); }
    void Update() override;
    void FillInfoToItem(const ViewData& data) override;
    void ShowImageBackGround(bool isShow) override;

    void SetList(const RecordList& records);

    Slots _slots;
    int _readNumber = 0;  // Tells the latest read from those started before it.
};

/// A new favourite appears at the top at once.
class FavoriteScrollView final : public FavOrRecentScrollView {
public:
    explicit FavoriteScrollView(Slots slots) : FavOrRecentScrollView(ScrollViewType::Favorite, std::move(slots)) {}

    void UpdateList(const MediaPtr& media) override;
};

/// It keeps its order while it is on show, since the play list follows it. What was played joins at the next read.
class RecentlyScrollView final : public FavOrRecentScrollView {
public:
    explicit RecentlyScrollView(Slots slots) : FavOrRecentScrollView(ScrollViewType::Recently, std::move(slots)) {}

    void UpdateList(const MediaPtr& media) override;

private:
    bool Admits(const BaseFileInfo& record) const override;
};

}  // namespace RidizuZO
