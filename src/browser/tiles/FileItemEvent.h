#pragma once

#include "media/records/RecordFwd.h"
#include "media/thumbnails/SpriteInfo.h"
#include "platform/scene/Tween.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Image;
class Texture;
class Text;
}  // namespace platform

namespace RidizuZO {

/// The parts of a tile that show a record. A template may leave out all but the first three.
struct TileSlots {
    Ref<Text> NameText;
    Ref<Image> PreviewImage;  ///< The icon of the record's kind, until there is a thumbnail.
    Ref<Image> ThumbnailImage;
    Ref<Image> BackgroundImage;  ///< Behind those two.
    Ref<Text> SuffixText;
    Ref<Text> DurationText;
    Ref<SceneObject> DurationImage;  ///< The plate of the duration, where it lies on the thumbnail.
    Ref<Text> TimeText;
    Ref<Text> SizeText;
    Ref<Image> ProgressImage;      ///< How much has been watched. Its parent is the track.
    Ref<Image> ShortcutTypeImage;  ///< The server of a pinned folder.
    Ref<Image> VideoTypeImage;     ///< Where a favourite or a recent comes from.
    Ref<SceneObject> DeleteGo;     ///< The ring to tick, or in the favourites and recents the button that removes.
    Ref<SceneObject> DeleteCheckmarkGo;
};

/// A tile of any list: what it shows of its record, and what the pointer does to it. A click ticks the record while a
/// selection is open, and otherwise opens it; either way on a copy.
class FileItemEvent final : public SpriteButtonBehaviour {
public:
    explicit FileItemEvent(TileSlots slots) : _slots(std::move(slots)) {}

    /// Shows a record of a list. `sprite` is its thumbnail, or null.
    void Fill(RecordPtr record, const SpriteInfoPtr& sprite, ScrollViewType list);
    /// Shows a picture that comes by other means than the library's thumbnails, as a room's does, in place of the
    /// kind's icon. Null goes back to the icon.
    void SetThumbnailTexture(std::shared_ptr<Texture> texture);
    /// A tile in the pool stays active, but is not drawn or hit and forgets its thumbnail.
    void SetShown(bool isShown);
    /// After `Fill`: adds the badge of a pinned folder.
    void SetShortcutTypeIcon();

    /// The list's own record. Null before the first fill.
    const RecordPtr& FileInfo() const { return _fileInfo; }
    ScrollViewType CurScrollViewType() const { return _curScrollViewType; }
    const TileSlots& Slots() const { return _slots; }
    /// Whether the name of a file or folder does not show in full.
    bool IsNameCut() const;

private:
    /// How strongly the picture and the texts are drawn.
    struct Alphas {
        float image = 1;
        float text = 1;
    };

    void OnButtonEntered() override;
    void OnButtonExited() override;
    void OnButtonDown() override;
    void OnButtonClicked() override;

    /// The list's record of what was pressed, which the tile may no longer show when the list changed before the
    /// release. Null when that has left the list.
    RecordPtr ClickedRecord();

    bool IsInHistory() const;
    /// True when an open selection has taken the click.
    bool ToggleSelection(const RecordPtr& copy);

    void FillDetails();
    void FillDuration();
    void FillProgress();
    void FillThumbnail(const SpriteInfoPtr& sprite);
    void FillSelection();
    void ShowTick(bool isSelected);
    void SetAlphaByDeletingOrHidden();
    Alphas SelectionAlphas(bool isSelected) const;
    void SetImageOrTextAlpha(Alphas alphas);
    void ResetThumbnail();

    TileSlots _slots;
    RecordPtr _fileInfo;
    RecordPtr _pressed;  // What the tile showed at the press.
    ScrollViewType _curScrollViewType{};
    SpriteInfoPtr _sprite;  // What the thumbnail was decoded from.
    Tween _crossFade;
};

/// Whether the user added this server by hand, and so may remove it.
bool IsRemovableServer(const BaseFileInfo& record);

}  // namespace RidizuZO
