/*
 * Builds the search, account and settings buttons of the toolbar together with their floating
 * menus. Each menu is created closed in the toolbar's parent and then filled, and the script on
 * its button receives references to the finished menu objects. That fixes the order: button first,
 * since the menu's closing scripts need it, then the menu and its contents, then the button's own
 * script. Choices inside the menus are carried by small scripts that each hold one enum value.
 */
#include "youtube/views/YouTubeToolbar.h"

#include "browser/TemplateParts.h"
#include "shell/back/BackEventMenus.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/OnTriggerUpEventObj.h"
#include "shell/widgets/UIAnimations.h"
#include "youtube/views/YouTubeButtons.h"

namespace RidizuZO {
namespace {

using namespace theme;
using browser::HeaderHeight;

constexpr float MenuWidth = 360;
/// The search filters: three tags of sort order side by side, in every language.
constexpr float SearchMenuWidth = 544;
constexpr Flow MenuFlow{.gap = 4, .padding = 12};

/// A menu below the toolbar's right end, which the button opens and which a click elsewhere or Back closes.
SceneObject& MenuOf(SceneObject& tools, SpriteButton& button, const std::string& name, float width = MenuWidth) {
    // The parent is that of the toolbar, so the toolbar must already be placed in the scene when
    // this runs. The height is Fit, so the menu grows with the rows that callers add later.
    SceneObject& menu =
        Panel(*tools.Parent(), name,
              {.size = {width, Fit}, .anchor = Anchor::TopRight, .margin = {GapLarge, HeaderHeight - GapSmall}},
              PanelKind::Floating);
    menu.Add<UIAnimations>();
    menu.Add<SettingMenuOnTriggerUpObj>(button);
    menu.Add<BackEventHomeMenuScript>(button);
    AsColumn(menu, MenuFlow);
    // Closed from the start; callers fill the menu while it is inactive.
    menu.SetActive(false);
    return menu;
}

void Heading(SceneObject& menu, const std::string& name, Term title) {
    Label(Row(menu, name, {.size = {Fill, 40}}, {.padding = {Gap, 0}}), "Text", std::move(title), {.size = {Fill}},
          {.style = Detail});
}

void SearchFilters(SceneObject& menu) {
    Heading(menu, "OrderHeading", "Browser Sort By"_term);
    SceneObject& orders = Row(menu, "SearchOrders", {.size = {Fill, TargetSmall}}, {.gap = GapSmall});
    // Makes one filter button and gives it the tag it stands for. The width fits the caption, so a
    // longer translation widens the button and not the row.
    const auto tag = [](SceneObject& row, const char* name, Caption caption, SearchTag value) {
        TextButton(row, name, std::move(caption), {.size = {Fit, TargetSmall}},
                   {.style = ButtonStyle::Ghost, .selection = Selection::Keeps})
            .Object()
            .Add<SearchTagButton>(value);
    };
    tag(orders, "SearchTagRelevance", "YouTube Search Relevance"_term, SearchTag::Relevance);
    tag(orders, "SearchTagDate", "YouTube Search Date"_term, SearchTag::Date);
    tag(orders, "SearchTagView", "YouTube Search Views"_term, SearchTag::View);

    Heading(menu, "FeatureHeading", "YouTube Search Features"_term);
    SceneObject& features = Row(menu, "SearchFeatures", {.size = {Fill, TargetSmall}}, {.gap = GapSmall});
    // The captions of this row and the next are plain literals, the same in every language, while
    // those of the sort order are translated terms.
    tag(features, "SearchTagVR360", "360°", SearchTag::VR360);
    tag(features, "SearchTagVR180", "180°", SearchTag::VR180);
    tag(features, "SearchTag3D", "3D", SearchTag::Video3D);
    // A second row under the same heading, so features and quality read as one group.
    SceneObject& quality = Row(menu, "SearchQuality", {.size = {Fill, TargetSmall}}, {.gap = GapSmall});
    tag(quality, "SearchTag4K", "4K", SearchTag::Video4K);
    tag(quality, "SearchTagHD", "HD", SearchTag::HD);
    tag(quality, "SearchTagHDR", "HDR", SearchTag::HDR);
}

void ListOrder(SceneObject& menu) {
    Heading(menu, "OrderHeading", "Browser Sort By"_term);
    // The order of the pairs is the order on screen. Each object's name is built from the enum
    // value, so renaming a value renames its button in the scene.
    for (const auto& [order, caption] : {std::pair{YoutubeSortType::Default, "YouTube Sort Default"_term},
                                         std::pair{YoutubeSortType::Date, "Browser Sort Date"_term},
                                         std::pair{YoutubeSortType::Views, "YouTube Search Views"_term}}) {
        RadioButton(menu, "YoutubeSort" + EnumName(order), caption).Object().Add<YoutubeSortTypeButton>(order);
    }
    // The row's height is Fit, unlike the fixed height of a heading, so the note may take several
    // lines.
    Paragraph(Row(menu, "Note", {.size = {Fill, Fit}}, {.padding = {Gap, GapSmall}}), "Text", "YouTube Sort Note"_term,
              Detail);
}

}  // namespace

void BuildYouTubeToolbar(SceneObject& tools) {
    SpriteButton& search = IconButton(tools, "StartSearch", "search"_icon, {},
                                      {.tip = "YouTube Search Placeholder"_term, .tipIsBelow = true});
    // Its plate, which the button shows while the account may not search.
    HoverTip(search, "YouTube Search Locked"_term, true).Object().Parent()->SetName("DisableTip");
    search.Object().Add<StartSearchButton>();

    SpriteButton& user = IconButton(tools, "YouTubeUser", "account_circle"_icon, {},
                                    {.tip = "YouTube Account"_term, .tipIsBelow = true});
    // A round frame that clips its content, so the account picture, which covers it whole, shows
    // as a disc of icon size.
    Image& round = Box(user, "Account", {.size = {IconSize, IconSize}}, {.radius = Round, .clips = true});
    SceneObject& account = MenuOf(tools, user, "YouTubeUserMenu", 280);
    SpriteButton& signOut =
        MenuItem(account, "YouTubeAccountSignOut", "YouTube Sign Out"_term, {}, {.icon = "logout"_icon});
    // Added last, because the script takes the picture, the menu and the sign-out item by
    // reference and all three must exist.
    user.Object().Add<YouTubeUserButton>(Picture(round, "AccountPicture", Whole, ImageFit::Cover), account, signOut);

    SpriteButton& settings =
        IconButton(tools, "YoutubeSetting", "tune"_icon, {},
                   {.selection = Selection::Keeps, .tip = "YouTube Settings"_term, .tipIsBelow = true});
    // The settings button has two menus at the same place, one with search filters and one with
    // the list order. Both start closed, and the button's script gets both.
    SceneObject& searchMenu = MenuOf(tools, settings, "YoutubeSearchSettingMenu", SearchMenuWidth);
    SearchFilters(searchMenu);
    SceneObject& homeMenu = MenuOf(tools, settings, "YoutubeHomeSettingMenu");
    ListOrder(homeMenu);
    settings.Object().Add<YoutubeSettingButton>(searchMenu, homeMenu);
}

}  // namespace RidizuZO
