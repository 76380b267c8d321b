// The half of FileItemEvent that shows a record.

#include "browser/tiles/FileItemEvent.h"

#include "browser/tiles/RecordIcons.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "media/records/ShareRecords.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/PictureCodec.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "shares/NetworkDeviceInfo.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {
namespace {

constexpr float CrossFadeSeconds = 0.3f;
// The bar is never filled less than this, so that a film that was only just begun still shows a
// visible start.
constexpr float ShortestProgress = 0.18f;
/// A picture that would lose more than this to filling its frame is shown whole.
constexpr float LargestCrop = 1.8f;
constexpr std::string_view NoValue = "--";

// Gives null when the bytes cannot be decoded, and the caller then keeps the icon. The flip edits
// the image in place, so it has to come before the pixels are handed to the texture.
std::shared_ptr<Texture> Decode(const SpriteInfo& sprite) {
    auto image = DecodePicture(sprite.spriteData);
    if (!image) return nullptr;
    FlipRows(*image);
    return Texture::Create({image->width, image->height}, image->pixels,
                           {.format = TextureFormat::Srgb8, .mipmaps = true});
}

// Taking the larger of the ratio and its inverse treats too wide and too tall alike. In a square
// frame a 16:9 picture gives 1.78 and fills it, while a 2:1 picture gives 2 and is shown whole. An
// upright 9:16 picture in a 16:9 frame gives 0.32, inverted 3.16, and is shown whole too.
ImageFit FitOf(Vector2 picture, Vector2 frame) {
    const float mismatch = (picture.x / picture.y) / (frame.x / frame.y);
    return std::max(mismatch, 1 / mismatch) < LargestCrop ? ImageFit::Cover : ImageFit::Contain;
}

// A DLNA record brings its own suffix, so it is asked before the name is cut. For other media
// `film.mkv` gives `MKV`. Without a dot, `npos + 1` wraps to 0 and the whole name is taken.
std::string SuffixOf(const BaseFileInfo& record) {
    if (const auto* dlna = record.As<DLNAVideoFileInfo>()) return dlna->Suffix.value_or("");
    if (!record.Is<MediaFileInfo>()) return "";
    return strings::ToUpper(record.FileName().substr(record.FileName().rfind('.') + 1));
}

}  // namespace

// The order matters. The record and the list come first, because the steps below read both. The
// alphas come last, because they depend on whether there is a thumbnail by then, and because that
// step may replace the kind's icon set here.
void FileItemEvent::Fill(RecordPtr record, const SpriteInfoPtr& sprite, ScrollViewType list) {
    _fileInfo = std::move(record);
    _curScrollViewType = list;

    const bool isFolder = IsDrawnAsFolder(*_fileInfo);
    // The searching entry's name is its id, "Searching...": the tile says it in the user's language.
    _slots.NameText->SetText(_fileInfo->Is<SearchingDeviceInfo>() ? Caption("Network Searching"_term)
                                                                  : Caption(_fileInfo->FormatedName));
    // Only the tint changes. The alpha belongs to `SetImageOrTextAlpha` and its fade, and
    // resetting it here would make the icon flash over a thumbnail at each refill.
    _slots.PreviewImage->SetColor(
        (isFolder ? theme::AccentLight : theme::Track).WithAlpha(_slots.PreviewImage->Alpha()));
    _slots.PreviewImage->SetSprite(KindIcon(*_fileInfo));
    if (_slots.BackgroundImage) {
        _slots.BackgroundImage->SetColor(isFolder ? theme::Raised : theme::Sunken);
        _slots.BackgroundImage->SetEnabled(!_fileInfo->Is<SearchingDeviceInfo>());
    }
    if (_slots.VideoTypeImage) _slots.VideoTypeImage->SetSprite(GetIconWithVideoType(*_fileInfo));

    FillDetails();
    FillDuration();
    FillProgress();
    FillThumbnail(sprite);
    FillSelection();
    SetAlphaByDeletingOrHidden();
}

void FileItemEvent::SetShown(bool isShown) {
    CanvasGroup& group = Object().Require<CanvasGroup>();
    group.SetAlpha(isShown ? 1 : 0);
    group.SetBlocksRaycasts(isShown);
    group.SetInteractable(isShown);
    if (isShown) return;
    // Otherwise the next record would start with the picture of the last one.
    ResetThumbnail();
    // The tile will show another record: the click that opened a folder from it a moment ago must not make it refuse
    // the first click on what it shows next.
    if (_spriteButton) _spriteButton->ForgetLastClick();
}

// Needs a filled tile whose template has the badge, as neither is tested. The badge is switched
// off as well as on, since a reused tile may still carry the one of its last folder.
void FileItemEvent::SetShortcutTypeIcon() {
    const std::optional<IconName> icon = ServerIconOfFolder(*_fileInfo);
    _slots.ShortcutTypeImage->Object().SetActive(icon.has_value());
    if (icon) _slots.ShortcutTypeImage->SetSprite(*icon);
}

void FileItemEvent::FillDetails() {
    if (_slots.TimeText) {
        const Ticks time = _fileInfo->SortTime;
        // Both zero and the Unix epoch stand for a date that is not known.
        const bool isKnown = time != ticks::UnixEpoch && time != 0;
        _slots.TimeText->SetText(isKnown ? Caption(ticks::Format(time, "%Y-%m-%d")) : NoValue);
    }
    if (_slots.SizeText) {
        const auto* media = _fileInfo->As<MediaFileInfo>();
        _slots.SizeText->SetText(media ? Caption(HelperScript::GetFormatSize(media->FileSize)) : NoValue);
    }
}

void FileItemEvent::FillDuration() {
    if (!_slots.DurationText) return;
    const auto* video = _fileInfo->As<VideoFileInfo>();
    const bool isKnown = video && video->Duration > 0;
    // With no plate and outside the favourites and recents, the duration is a column of its own.
    // An unknown one then reads `--`, while in the other layouts it is left blank.
    const bool isColumn = !_slots.DurationImage && !IsInHistory();
    if (_slots.DurationImage) _slots.DurationImage->SetActive(isKnown);
    _slots.DurationText->SetText(isKnown ? HelperScript::GetFormatSecond(video->Duration, isColumn)
                                         : std::string(isColumn ? NoValue : ""));
}

void FileItemEvent::FillProgress() {
    if (!_slots.ProgressImage) return;
    const auto* video = _fileInfo->As<VideoFileInfo>();
    const bool isBegun = video && video->LastProgressTime != 0 && PlayerPrefsSetting::GetContinueWatch();
    // Switches the parent, so that the track goes together with the bar.
    _slots.ProgressImage->Object().Parent()->SetActive(isBegun);
    if (!isBegun) return;
    const auto duration = static_cast<float>(video->Duration);
    // Progress without a known duration fills the bar. Otherwise 30 of 100 seconds gives 0.3, and
    // 5 of 100 gives 0.05, which the next line raises to 0.18.
    const float watched = duration > 0 ? static_cast<float>(video->LastProgressTime) / duration : 1;
    _slots.ProgressImage->SetFillAmount(std::max(watched, ShortestProgress));
}

void FileItemEvent::FillThumbnail(const SpriteInfoPtr& sprite) {
    Image& image = *_slots.ThumbnailImage;
    // Decodes only when another sprite object comes in, so a refill for a tick or a new name costs
    // little. The sprite is remembered even if decoding fails, which keeps a bad picture from
    // being decoded and logged at every fill.
    if (std::exchange(_sprite, sprite) != sprite) {
        const bool hasBytes = sprite && !sprite->spriteData.empty();
        const std::shared_ptr<Texture> texture = hasBytes ? Decode(*sprite) : nullptr;
        if (hasBytes && !texture && IsInHistory()) {
            LogHelper::Warning("Sprite Create Failed: ViewData.FileName: {}", _fileInfo->FileName());
        } else if (hasBytes && !texture) {
            LogHelper::Warning("Sprite Create Failed, ViewData.Filename:[{}]", _fileInfo->FileName());
        }
        // A null texture is set as well, to clear the picture of the record before.
        image.SetTexture(texture);
        if (texture) image.SetFit(FitOf(texture->Size(), RectOf(image).Size()));
    }
    if (_slots.SuffixText) _slots.SuffixText->SetText(image.HasSprite() ? "" : SuffixOf(*_fileInfo));
}

void FileItemEvent::SetThumbnailTexture(std::shared_ptr<Texture> texture) {
    Image& image = *_slots.ThumbnailImage;
    // Has to come before the move, which leaves `texture` null. `_sprite` is not touched, so a
    // later `Fill` with the same sprite leaves this picture in place.
    if (texture) image.SetFit(FitOf(texture->Size(), RectOf(image).Size()));
    image.SetTexture(std::move(texture));
    SetAlphaByDeletingOrHidden();
}

void FileItemEvent::FillSelection() {
    if (IsInHistory()) return;
    const VideoFileManager& files = *VideoFileManager::Singleton();
    auto* media = _fileInfo->As<MediaFileInfo>();
    // Clicks mark only a copy, so the list's own record takes its mark from the manager here, and
    // loses it once deleting has ended.
    if (media) media->IsDeleteSelected = files.IsDeleting() && files.IsSelected(*media);

    const bool canTick = media ? files.IsDeleting() : files.IsUnShortCuting();
    if (_slots.DeleteGo) _slots.DeleteGo->SetActive(canTick);
    ShowTick(canTick && (media ? media->IsDeleteSelected : files.IsUnShortCutSelected(*_fileInfo)));
    // While media are being deleted, a folder must not be opened by a click that was meant to
    // tick.
    _spriteButton->SetDisabled(!media && files.IsDeleting());
}

void FileItemEvent::ShowTick(bool isSelected) {
    if (_slots.DeleteCheckmarkGo) _slots.DeleteCheckmarkGo->SetActive(isSelected);
}

void FileItemEvent::SetAlphaByDeletingOrHidden() {
    constexpr Alphas Hidden{0.35f, 0.85f};
    const VideoFileManager& files = *VideoFileManager::Singleton();
    if (!IsInHistory() && (files.IsDeleting() || files.IsUnShortCuting() || files.IsRemovingServer())) {
        SetImageOrTextAlpha(SelectionAlphas(files.IsUnShortCutSelected(*_fileInfo)));
        return;
    }

    if (_fileInfo->Is<SearchingDeviceInfo>()) {
        // Not a server but a sign that the search goes on: faint, and nothing to choose.
        SetImageOrTextAlpha({.image = 45 / 255.0f, .text = 100 / 255.0f});
        return;
    }
    // The lists made for hidden items show them at full strength, since there everything would be
    // faint.
    const bool isDimmed = _fileInfo->IsHidden() && _curScrollViewType != ScrollViewType::HiddenFiles &&
                          _curScrollViewType != ScrollViewType::HiddenDirectory;
    // The disk is asked only for dimmed media, so an ordinary fill does not wait for it.
    if (isDimmed && _fileInfo->Is<MediaFileInfo>() && !files::IsFile(_fileInfo->PathOrUrl)) {
        _slots.PreviewImage->SetSprite("broken_image"_icon);
    } else {
        SetImageOrTextAlpha(isDimmed ? Hidden : Alphas{});
    }
}

// Outside the pinned folders only media can be chosen. Anything else is faint in picture and text,
// whatever `isSelected` says.
FileItemEvent::Alphas FileItemEvent::SelectionAlphas(bool isSelected) const {
    constexpr Alphas Selected{0.3f, 0.7f};
    constexpr Alphas Selectable{0.6f, 1};
    constexpr Alphas OutOfReach{0.3f, 0.3f};
    if (!_fileInfo->Is<MediaFileInfo>() && _curScrollViewType != ScrollViewType::Shortcut) return OutOfReach;
    return isSelected ? Selected : Selectable;
}

void FileItemEvent::SetImageOrTextAlpha(Alphas alphas) {
    for (const auto* text : {&_slots.NameText, &_slots.SizeText, &_slots.DurationText, &_slots.TimeText}) {
        if (*text) (*text)->SetAlpha(alphas.text);
    }

    Image& preview = *_slots.PreviewImage;
    Image& thumbnail = *_slots.ThumbnailImage;
    // A fade that is still running would go on writing the old alphas over the new ones.
    _crossFade.Kill();
    if (!thumbnail.HasSprite()) {
        thumbnail.SetAlpha(0);
        // Texts change at once, pictures fade. With the thumbnail already at its target and the
        // icon gone there is nothing to do, so refills start no new fade. Ticking a film whose
        // thumbnail stands at 0.6 fades it to 0.3, while the icon stays at 0.
        preview.SetAlpha(alphas.image);
    } else if (thumbnail.Alpha() != alphas.image || preview.Alpha() != 0) {
        _crossFade = Sequence(*this)
                         .Append(TweenAlpha(preview, 0, CrossFadeSeconds).SetEase(Ease::InOutQuad))
                         .Join(TweenAlpha(thumbnail, alphas.image, CrossFadeSeconds).SetEase(Ease::InOutQuad));
    }
}

// Leaves the icon full and the thumbnail clear, the state from which the next thumbnail fades in.
// The fade is stopped first, or it would write over these alphas. Forgetting `_sprite` makes the
// same thumbnail decode again if it returns, as its texture is dropped here.
void FileItemEvent::ResetThumbnail() {
    _crossFade.Kill();
    _sprite = nullptr;
    _slots.ThumbnailImage->SetTexture(nullptr);
    _slots.ThumbnailImage->SetAlpha(0);
    _slots.PreviewImage->SetAlpha(1);
}

}  // namespace RidizuZO
