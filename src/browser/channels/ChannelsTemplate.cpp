#include "browser/TemplateParts.h"
#include "browser/channels/ChannelItemEvent.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/helpers/Formatting.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

/// Low enough that every channel, with the library's group open, fits the panel's height.
constexpr float ChannelHeight = 60;
/// How far the rows of a group stand in from their head.
constexpr float GroupIndent = GapSmall;

/// A column that can fold down to nothing.
SceneObject& Folding(SceneObject& parent, std::string name, const Insets& padding) {
    SceneObject& column = Column(parent, std::move(name), {}, {.gap = 0, .padding = padding});
    column.Add<Mask>();
    column.GetOrAdd<LayoutElement>().SetMinHeight(0);
    return column;
}

SpriteButton& ChannelRow(SceneObject& parent, ChannelType channel, IconName icon) {
    SceneObject& row = Folding(parent, EnumName(channel), {0, 0, 0, GapSmall});
    SpriteButton& button = MenuItem(row, "Channel" + EnumName(channel), HelperScript::GetChannelTypeI2Term(channel),
                                    {.size = {Fill, ChannelHeight}}, {.selection = Selection::Keeps, .icon = icon});
    button.Object().Add<ChannelItemEvent>(channel);
    return button;
}

/// The head of a group, with the arrow that turns as it unfolds. The arrow's glyph has room around it, so it sits
/// closer to the edge than a caption would, which leaves the caption room in every language.
Image& GroupHead(SpriteButton& head) {
    head.Object().Require<LayoutGroup>().SetPadding({Gap, 0, GapSmall, 0});
    return Icon(head, "Arrow", icons::Next, {.size = {IconSmall}}, TextMuted);
}

void Brand(SceneObject& panel) {
    SceneObject& brand = Row(panel, "Brand", InHeader(Anchor::TopLeft, {Fit, Target}, 28), {.gap = 12});
    Image& mark = Box(brand, "Mark", {.size = {44, 44}}, {.color = Accent, .radius = 12});
    Icon(mark, "Icon", "play_arrow"_icon);
    Label(brand, "Text", "Zorvix", {}, {.style = Title});
}

}  // namespace

void BuildChannels(SceneObject& panel) {
    Brand(panel);
    // The rows reach close to the panel's sides, so that the longer names of a channel fit at full size.
    SceneObject& content = Column(panel, "Content", Below(HeaderHeight), {.gap = 0, .padding = GapSmall});
    // While a fold keeps the clicked row under the pointer, the rows below it are pushed past the panel's bottom edge.
    content.Add<Mask>();
    SceneObject& spacer = Folding(content, "FoldSpacer", {});
    spacer.Require<LayoutElement>().SetPreferredHeight(0);

    SpriteButton& home = ChannelRow(content, ChannelType::Home, icons::Home);
    Image& arrow = GroupHead(home);
    SceneObject& homeGroup = Folding(content, "HomeChannels", {GroupIndent, 0, 0, 0});
    ChannelRow(homeGroup, ChannelType::VrVideos, "vrpano"_icon);
    ChannelRow(homeGroup, ChannelType::LocalImages, "photo_library"_icon);

    SpriteButton& youtube = ChannelRow(content, ChannelType::Youtube, "smart_display"_icon);
    Image& youtubeArrow = GroupHead(youtube);
    SceneObject& youtubeGroup = Folding(content, "YoutubeChannels", {GroupIndent, 0, 0, 0});
    ChannelRow(youtubeGroup, ChannelType::YouTubeSubscription, "subscriptions"_icon);
    ChannelRow(youtubeGroup, ChannelType::YouTubeYou, "video_library"_icon);

    ChannelRow(content, ChannelType::USB, "usb"_icon);
    ChannelRow(content, ChannelType::Network, "lan"_icon);
    ChannelRow(content, ChannelType::Quillcast, "computer"_icon);
    ChannelRow(content, ChannelType::Shortcut, "push_pin"_icon);
    ChannelRow(content, ChannelType::HiddenFiles, "visibility_off"_icon);
    ChannelRow(content, ChannelType::PubRooms, "group"_icon);

    panel.Add<ChannelScrollViewManager>(
        ChannelScrollViewManager::Slots{.content = content,
                                        .spacer = spacer,
                                        .mask = BlackMask(panel, "ChannelBlackMask"),
                                        .home = {homeGroup, arrow.Object()},
                                        .youtube = {youtubeGroup, youtubeArrow.Object()}});
}

}  // namespace RidizuZO::browser
