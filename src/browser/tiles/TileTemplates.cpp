/*
 * Describes how tiles are built and measured for the grid, the YouTube grid, the list and the
 * history. Each layout function pairs a builder with sizes worked out from the view's width. A
 * builder creates the visible parts, notes them in a TileSlots and passes that to AsTile, which
 * gives it to the tile's FileItemEvent. Builders fill different sets of slots, so code that uses a
 * slot has to know which tiles have it.
 */
#include "browser/tiles/TileTemplates.h"

#include "browser/history/HistoryButtons.h"
#include "browser/tiles/FileItemEvent.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

using namespace theme;

constexpr float TilePadding = GapSmall;
constexpr float TickSize = 40;
constexpr float ProgressHeight = 6;
/// Three rows fill the view exactly, each with two lines for its name.
const Vector2 GridItem = GridThumbnail + Vector2(2 * TilePadding, 74);
const Vector2 HistoryThumbnail{112, 72};

/// The frame with the placeholder icon and the thumbnail that fades in over it.
SceneObject& Thumbnail(SceneObject& tile, TileSlots& slots, const Place& place, float iconSize, float radius) {
    Image& frame = Box(tile, "Frame", place, {.color = Sunken, .radius = radius, .clips = true});
    slots.BackgroundImage = frame;
    slots.PreviewImage = Icon(frame, "Preview", icons::Video, {.size = {iconSize}});
    slots.ThumbnailImage = Picture(frame, "Thumbnail");
    // Starts fully transparent, so the placeholder icon shows until a thumbnail is faded in.
    slots.ThumbnailImage->SetAlpha(0);
    return frame.Object();
}

// Lies along the bottom edge of the frame, over its full width, so it needs the frame that
// Thumbnail returns and not the tile.
void WatchedBar(SceneObject& frame, TileSlots& slots) {
    slots.ProgressImage = ProgressBar(frame, "Progress", {.size = {Fill, ProgressHeight}, .anchor = Anchor::Bottom});
}

// The ring and the mark get separate slots: the ring alone stands for a tile that can be ticked,
// ring and mark for one that is. The mark is a child of the ring, so hiding the ring hides both.
void TickBox(SceneObject& parent, TileSlots& slots, const Place& place) {
    Image& ring = Box(parent, "Tick", place, {.color = Scrim});
    ring.SetSprite(BoxShape{.radius = Round, .border = Hairline + 1, .borderColor = IconColor});
    Image& mark = Box(ring, "Checkmark", Whole, {.color = Accent, .radius = Round});
    Icon(mark, "Icon", icons::Check, {.size = {IconSmall + 4}});
    slots.DeleteGo = ring.Object();
    slots.DeleteCheckmarkGo = mark.Object();
}

// Starts inactive, so a tile shows no server until its icon is set and the badge is switched on.
void ServerBadge(SceneObject& parent, TileSlots& slots, const Place& place) {
    slots.ShortcutTypeImage = Icon(parent, "Server", icons::Folder, place, TextMuted);
    slots.ShortcutTypeImage->Object().SetActive(false);
}

// Makes the tile clickable and hands over its parts. Call it last: the slots are moved into
// FileItemEvent, so a part noted afterwards would never reach it. The group, image and button are
// added first and are already there when FileItemEvent is added.
FileItemEvent& AsTile(SceneObject& tile, TileSlots slots) {
    tile.Add<CanvasGroup>();
    tile.Add<Image>(BoxShape{.radius = Radius + 4});
    tile.Add<SpriteButton>(TileColors, SpriteButtonOptions{.animationTime = 0.12f});
    return tile.Add<FileItemEvent>(std::move(slots));
}

void BuildFileItem(SceneObject& tile) {
    TileSlots slots;
    SceneObject& frame =
        Thumbnail(tile, slots, {.size = GridThumbnail, .anchor = Anchor::Top, .margin = TilePadding}, 88, Radius);
    slots.SuffixText = Label(frame, "Suffix", {}, {.size = {120}, .anchor = Anchor::BottomLeft, .margin = {12, 8}},
                             {.style = Tag.In(TextDisabled)});
    slots.DurationText = Badge(frame, "Duration", {.anchor = Anchor::BottomRight, .margin = {GapSmall, 10}});
    // Badge returns only its text; the parent object is kept as well, so that the whole badge can
    // be reached and not just the words.
    slots.DurationImage = slots.DurationText->Object().Parent();
    WatchedBar(frame, slots);
    // Takes the same corner as the duration, so the two would overlap if both were shown.
    ServerBadge(frame, slots, {.anchor = Anchor::BottomRight, .margin = GapSmall});
    TickBox(frame, slots, {.size = {TickSize, TickSize}, .anchor = Anchor::TopRight, .margin = GapSmall});

    // The top inset skips the padding, the picture and a gap. GridItem is 74 taller than the
    // picture, so the name gets 74 less one TilePadding and one GapSmall.
    const Insets belowFrame{TilePadding + 4, TilePadding + GridThumbnail.y + GapSmall, TilePadding, 0};
    slots.NameText = Label(tile, "Name", {}, {.size = {Fill, Fill}, .margin = belowFrame},
                           {.style = Small, .lines = 2, .verticalAlign = VerticalAlign::Top});
    AsTile(tile, std::move(slots));
}

/// A video of the site: its picture and duration, over its title, its channel, and its views and age.
void BuildYoutubeItem(SceneObject& tile) {
    TileSlots slots;
    SceneObject& frame =
        Thumbnail(tile, slots, {.size = GridThumbnail, .anchor = Anchor::Top, .margin = TilePadding}, 88, Radius);
    slots.DurationText = Badge(frame, "Duration", {.anchor = Anchor::BottomRight, .margin = {GapSmall, 10}});
    slots.DurationImage = slots.DurationText->Object().Parent();
    WatchedBar(frame, slots);
    TickBox(frame, slots, {.size = {TickSize, TickSize}, .anchor = Anchor::TopRight, .margin = GapSmall});

    const Insets belowFrame{TilePadding + 4, TilePadding + GridThumbnail.y + GapSmall, TilePadding, 0};
    SceneObject& texts = Column(tile, "Texts", {.size = {Fill, Fill}, .margin = belowFrame}, {.gap = 2});
    slots.NameText = Label(texts, "Name", {}, {.size = {Fill}}, {.style = Small});
    // The slots are named after the list's columns, but here SizeText holds the channel and
    // TimeText the views and age.
    slots.SizeText = Label(texts, "Uploader", {}, {.size = {Fill}}, {.style = Detail});
    slots.TimeText = Label(texts, "Views", {}, {.size = {Fill}}, {.style = Detail});
    AsTile(tile, std::move(slots));
}

// The parts line up from left to right in the order they are created, so moving a call moves a
// column. Duration, date and size have fixed widths, 112 + 152 + 104 = 368 in all, and the name
// fills what is left; that keeps the columns aligned from row to row.
void BuildFileListItem(SceneObject& tile) {
    const auto column = [&](std::string name, float width) -> Text& {
        // Right alignment with figures of equal width puts digits under digits in neighbouring
        // rows.
        return Label(tile, std::move(name), {}, {.size = {width}},
                     {.style = Detail, .align = TextAlign::Right, .tabularFigures = true});
    };
    AsRow(tile, {.padding = {TilePadding, 0, GapLarge, 0}});
    TileSlots slots;
    TickBox(tile, slots, {.size = {TickSize, TickSize}});
    WatchedBar(Thumbnail(tile, slots, {.size = ListThumbnail}, IconSize, RadiusSmall), slots);
    slots.NameText = Label(tile, "Name", {}, {.size = {Fill}});
    ServerBadge(tile, slots, {});
    slots.DurationText = column("Duration", 112);
    slots.TimeText = column("Date", 152);
    slots.SizeText = column("Size", 104);
    AsTile(tile, std::move(slots));
}

void BuildHistoryItem(SceneObject& tile) {
    AsRow(tile, {.gap = 12, .padding = {TilePadding, 0}});
    TileSlots slots;
    WatchedBar(Thumbnail(tile, slots, {.size = HistoryThumbnail}, IconSize, RadiusSmall), slots);

    SceneObject& texts = Column(tile, "Texts", {}, {.gap = 4});
    slots.NameText = Label(texts, "Name", {}, {.size = {Fill}}, {.style = Small});
    SceneObject& details = Row(texts, "Details", {}, {.gap = GapSmall});
    slots.VideoTypeImage = Icon(details, "Source", icons::Video, {.size = {IconSmall}}, TextDisabled);
    slots.DurationText = Label(details, "Duration", {}, {}, {.style = Detail});

    SpriteButton& remove = IconButton(tile, "HistoryItemRemove", icons::Close, {.size = {TargetSmall}});
    remove.Object().SetActive(false);
    // DeleteGo is the remove button here, not a tick ring, and DeleteCheckmarkGo stays unset. This
    // has to be noted before the next line moves the slots away; AsTile then returns the
    // FileItemEvent that the remove button needs.
    slots.DeleteGo = remove.Object();
    remove.Object().Add<FavoriteDeleteButton>(AsTile(tile, std::move(slots)));
}

}  // namespace

// Centres four columns by halving the width they leave over: with tiles 300 wide, a view of 1300
// gets a margin of 50 on each side. Three rows fill the view, so parts of four can be in sight
// while it scrolls, which is what maxRowNum allows for.
TileLayout GridTiles(float viewWidth) {
    constexpr int Columns = 4;
    return {.tile = {"FileItem", BuildFileItem},
            .itemSize = GridItem,
            .maxRowNum = 4,
            .itemPerRow = Columns,
            .edgeSizeX = (viewWidth - Columns * GridItem.x) / 2,
            .paddingInBottom = Gap};
}

TileLayout YoutubeGridTiles(float viewWidth) {
    TileLayout layout = GridTiles(viewWidth);
    layout.tile = {"YoutubeItem", BuildYoutubeItem};
    // Below the picture there is now 74 + 24 = 98. The layout is a copy, so the plain grid keeps
    // its height.
    layout.itemSize.y += 24;  // A third line of text.
    return layout;
}

// One tile per row, as wide as the view less a margin of GapLarge on both sides; edgeSizeX has to
// match that margin, or the rows sit off centre.
TileLayout ListRows(float viewWidth) {
    return {.tile = {"FileListItem", BuildFileListItem},
            .itemSize = {viewWidth - 2 * GapLarge, RowHeight},
            .edgeSizeX = GapLarge,
            .paddingInBottom = Gap};
}

TileLayout HistoryRows(float viewWidth) {
    return {.tile = {"HistoryItem", BuildHistoryItem},
            .itemSize = {viewWidth - 2 * Gap, HistoryThumbnail.y + 2 * TilePadding},
            .edgeSizeX = Gap,
            .paddingInBottom = GapSmall};
}

}  // namespace RidizuZO
