/*
 * Builds the panel of favourites and recents with its tabs, pages, clean-up button and mask. The
 * order follows what each part needs: the tab bar and the button come before the pages, which take
 * them in, and the manager comes last, since it holds both lists. The button and its pop-up exist
 * once and serve both pages.
 */
#include "browser/TemplateParts.h"
#include "browser/history/FavOrRecentMananger.h"
#include "browser/history/FavOrRecentScrollView.h"
#include "browser/history/HistoryButtons.h"
#include "browser/tiles/TileTemplates.h"
#include "shell/back/BackEventMenus.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

// The height kept free under the lists, where the clean-up button is anchored.
constexpr float FooterHeight = 80;

// What differs between the two pages; the rest of their construction is shared.
struct Page {
    FavoriteRecentlyTab tab;
    Term title;
    IconName icon;
    Term emptyTitle;
    Term emptyText;
};

template <class View>
View& HistoryPage(SceneObject& panel, SceneObject& tabs, SceneObject& cleanUp, const Page& page) {
    // The name of the tab prefixes the objects, so Recently gives RecentlyScrollView and
    // RecentlyTab.
    const std::string name = EnumName(page.tab);
    SceneObject& view = ListArea(panel, name + "ScrollView", Below(HeaderHeight, FooterHeight));
    // Both pages are built, and the one that the settings do not name starts hidden. Later
    // switches go through RecentlyTabButton, which holds this view as the root it turns on and
    // off.
    if (page.tab != RecentlyTabButton::CurrentRecentlyTab()) HideOnceAwake(view);
    Tab(tabs, name + "Tab", page.title, {.size = {Fill}}).Object().Add<RecentlyTabButton>(page.tab, view);
    return view.Add<View>(FavOrRecentScrollView::Slots{
        .layout = HistoryRows(HistoryWidth),
        .imageBackGround = EmptyNotice(view, "ImageBackGround", page.icon, page.emptyTitle, page.emptyText),
        .cleanUpButton = cleanUp});
}

SceneObject& CleanUpButton(SceneObject& panel, SceneObject& browser) {
    // The question is left empty, because it depends on the tab; RecentlyCleanUp fills it in on
    // each click.
    const Confirmation popUp =
        AskToConfirm(browser, "RecentlyClearUp", "History Clear All Title"_term, {}, "History Clear All"_term);
    popUp.root.Add<BackEventMenuScript>();
    // The capture binds to the root object and not to popUp, which is a local that has ended by
    // the time of a click. Cancelling just hides the pop-up, while the confirm button hides it
    // after clearing.
    OnClick(popUp.cancel, [&root = popUp.root] { root.SetActive(false); });
    popUp.confirm.Object().Add<RecentlyClearUPSure>(popUp.root);

    SceneObject& button = TextButton(panel, "RecentlyCleanUp", "History Clear All"_term,
                                     {.size = {Fill, TargetSmall}, .anchor = Anchor::Bottom, .margin = {GapLarge, 20}},
                                     {.style = ButtonStyle::Ghost, .icon = "delete_sweep"_icon, .isAutoExit = true})
                              .Object();
    button.Add<RecentlyCleanUp>(popUp.root, popUp.text);
    // Hidden until the list on show has entries: its Update then turns the button on.
    button.SetActive(false);
    return button;
}

}  // namespace

void BuildHistory(SceneObject& panel, SceneObject& browser) {
    SceneObject& tabs = TabBar(panel, "Tabs", InHeader(Anchor::Top, {Fill, Target}));
    SceneObject& cleanUp = CleanUpButton(panel, browser);
    auto& recents = HistoryPage<RecentlyScrollView>(panel, tabs, cleanUp,
                                                    {FavoriteRecentlyTab::Recently, "History Tab"_term, "history"_icon,
                                                     "History Empty Title"_term, "History Empty Text"_term});
    auto& favourites =
        HistoryPage<FavoriteScrollView>(panel, tabs, cleanUp,
                                        {FavoriteRecentlyTab::Favorite, "Favorite Tab"_term, "favorite_border"_icon,
                                         "Favorite Empty Title"_term, "Favorite Empty Text"_term});
    // The constructor takes the favourites first, the reverse of the order in which the pages are
    // built. Both parameters have the same base type, so a swap would still compile.
    panel.Add<FavOrRecentMananger>(favourites, recents, BlackMask(panel, "RecentlyBlackMask"));
}

}  // namespace RidizuZO::browser
