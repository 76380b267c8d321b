#include "browser/TemplateParts.h"
#include "browser/channels/ChannelItemEvent.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/helpers/Formatting.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

constexpr float ChannelHeight = 64;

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

void Brand(SceneObject& panel) {
    SceneObject& brand = Row(panel, "Brand", InHeader(Anchor::TopLeft, {Fit, Target}, 28), {.gap = 12});
    Image& mark = Box(brand, "Mark", {.size = {44, 44}}, {.color = Accent, .radius = 12});
    Icon(mark, "Icon", "play_arrow"_icon);
    Label(brand, "Text", "Zorvix", {}, {.style = Title});
}

}  // namespace

void BuildChannels(SceneObject& panel) {
    Brand(panel);
    SceneObject& content = Column(panel, "Content", Below(HeaderHeight), {.gap = 0, .padding = {Gap, GapSmall}});
    SceneObject& spacer = Folding(content, "FoldSpacer", {});
    spacer.Require<LayoutElement>().SetPreferredHeight(0);

    SpriteButton& home = ChannelRow(content, ChannelType::Home, icons::Home);
    Image& arrow = Icon(home, "Arrow", icons::Next, {.size = {IconSmall}}, TextMuted);
    SceneObject& homeGroup = Folding(content, "HomeChannels", {Gap, 0, 0, 0});
    ChannelRow(homeGroup, ChannelType::VrVideos, "vrpano"_icon);
    ChannelRow(homeGroup, ChannelType::LocalImages, "photo_library"_icon);

    SpriteButton& youtube = ChannelRow(content, ChannelType::Youtube, "smart_display"_icon);
    Image& youtubeArrow = Icon(youtube, "Arrow", icons::Next, {.size = {IconSmall}}, TextMuted);
    SceneObject& youtubeGroup = Folding(content, "YoutubeChannels", {Gap, 0, 0, 0});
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
