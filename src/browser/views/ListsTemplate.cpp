/*
 * Builds the part of the scene that holds the browser's lists: a panel for each channel, pages
 * within it, and on each page an area that carries the view. `ListsBuilder` makes these and
 * gathers the panels and views as it goes, while the functions after it lay out one group of
 * channels each and add tabs, bars and buttons. `BuildLists` runs them all and hands what was
 * gathered to the two managers at the end, so a page has to be built before that to be known to
 * them.
 */
#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/TemplateParts.h"
#include "browser/tiles/TileTemplates.h"
#include "browser/toolbar/ListButtons.h"
#include "browser/toolbar/SelectionButtons.h"
#include "browser/views/FolderViews.h"
#include "browser/views/LibraryViews.h"
#include "foundation/helpers/Paths.h"
#include "media/folders/HiddenTabButton.h"
#include "pcserver/views/QuillcastAllFileScrollView.h"
#include "pcserver/views/QuillcastButtons.h"
#include "pcserver/views/QuillcastDirectoryScrollView.h"
#include "pcserver/views/QuillcastMirrorScrollView.h"
#include "pcserver/views/QuillcastTemplate.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/list/PubRoomScrollView.h"
#include "rooms/list/RoomsTemplates.h"
#include "shares/ui/NetworkDialogs.h"
#include "shares/views/NetworkPanel.h"
#include "shares/views/NetworkViews.h"
#include "shell/back/BackEventMenus.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/InputFieldTemplate.h"
#include "youtube/SearchContentManager.h"
#include "youtube/views/SearchHistory.h"
#include "youtube/views/YouTubeAccountPanels.h"
#include "youtube/views/YouTubeButtons.h"
#include "youtube/views/YouTubeViews.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

/// Above the list of some pages: the breadcrumbs, or an option.
constexpr float SubheaderHeight = TargetSmall + GapSmall;

/// Why a list is empty.
struct Reason {
    IconName icon;
    Term title;
    // A caption can carry a value besides its term, as the one in `HomePanel` does with the home
    // directory.
    Caption text;
    /// A server fills the list, whose listing may fail.
    bool isListed = false;
};

/// What a list that a server fills shows when its listing failed: over an empty list a notice in the middle, below
/// tiles a bar. Both start inactive; their buttons, named after the list, try again.
std::pair<Ref<SceneObject>, Ref<SceneObject>> ListingFailedNotices(SceneObject& area, const std::string& name) {
    SceneObject& notice = EmptyNotice(area, "ListingFailed", "cloud_off"_icon, "Browser Listing Failed Title"_term,
                                      "Browser Listing Failed Text"_term);
    // No handler is attached here, so the name is what tells the button apart. For the list
    // "QuillcastAllFiles" the two buttons are "QuillcastAllFilesTryAgain" and
    // "QuillcastAllFilesRetryListing".
    TextButton(notice, name + "TryAgain", "Browser Try Again"_term, {},
               {.style = ButtonStyle::Primary, .icon = icons::Refresh});
    SceneObject& bar =
        Box(area, "ListingFailedBar", {.size = {Fill, Fit}, .anchor = Anchor::Bottom, .margin = {GapLarge, GapSmall}},
            {.color = Raised, .radius = Radius, .isSolid = true})
            .Object();
    AsRow(bar, {.gap = Gap, .padding = {Gap, GapSmall}, .align = Anchor::Left});
    Icon(bar, "Icon", "cloud_off"_icon, {.size = {IconSize}});
    // Filling the row gives the text the width that the icon and the button leave over, and pushes
    // the button to the far end.
    Label(bar, "Text", "Browser Listing Failed Kept"_term, {.size = {Fill}}, {.lines = 2});
    TextButton(bar, name + "RetryListing", "Browser Try Again"_term, {}, {.icon = icons::Refresh});
    // The notice comes from `EmptyNotice`, but the bar is a plain box and has to be switched off
    // by hand.
    bar.SetActive(false);
    return {notice, bar};
}

/// Adds a panel for each channel and a page for each list, and keeps them for the two managers.
class ListsBuilder {
public:
    // Keeps a reference, so the panel has to outlive the builder.
    explicit ListsBuilder(SceneObject& lists) : _lists(lists) {}

    // To be called once for each channel: a second call would add another panel and replace the
    // first in `panels`, so that the manager would no longer know of it. Pages that share a
    // channel are given the same panel instead.
    SceneObject& ChannelPanel(ChannelType channel) {
        SceneObject& panel = Area(_lists, EnumName(channel) + "Panel");
        // Home is the channel that shows at first. The others go through `HideOnceAwake` and not
        // `SetActive(false)`, because views inside them subscribe to events in `Awake`.
        if (channel != ChannelType::Home) HideOnceAwake(panel);
        panels[channel] = panel;
        return panel;
    }

    template <class View>
    SceneObject& Page(SceneObject& panel, const std::string& name, const Reason& reason, float subheader = 0) {
        SceneObject& page = Area(panel, name, Below(HeaderHeight));
        // `subheader` is the height kept free above the list for what the caller adds to the page
        // or panel; with 0 the list begins right below the header.
        SceneObject& area = ListArea(page, name + "ScrollView", Below(subheader, 0));
        // The view is a component of the area itself, beside the notices and spinner that
        // `SlotsOf` adds as its children. `views` keeps the order in which the pages are built.
        views.emplace_back(area.Add<View>(SlotsOf(area, reason, name)));
        return page;
    }

    /// A YouTube page, whose view also takes a sign-in prompt and, for a tree, a breadcrumb trail.
    template <class View, class... Extra>
    SceneObject& YoutubePage(SceneObject& panel, ScrollViewType type, const Reason& reason, bool hasTrail,
                             bool hasPrompt, float top = 0) {
        // The page, its list area and its buttons are all named after the type, so a type can
        // serve one page only.
        const std::string name = EnumName(type);
        SceneObject& page = Area(panel, name, Below(HeaderHeight));
        // Stays null without a trail. It is dereferenced below for a view whose constructor takes
        // one, so such a view has to be built with `hasTrail` set.
        Ref<BreadcrumbTrail> trail;
        if (hasTrail) {
            SceneObject& bar =
                Row(page, "PathBar", {.size = {Fill, TargetSmall}, .anchor = Anchor::Top, .margin = {GapLarge, 0}});
            trail = Breadcrumbs(bar, "Breadcrumbs");
            IconButton(bar, name + "Refresh", icons::Refresh, {.size = {TargetSmall}})
                .Object()
                .Add<JSYouTubeRefreshScript>();
        }
        // With a trail, `top` is ignored and the list begins below the path bar: `TargetSmall` for
        // the bar and `GapSmall` under it.
        SceneObject& area = ListArea(page, name + "ScrollView", Below(hasTrail ? SubheaderHeight : top, 0));
        FileScrollView::Slots slots = SlotsOf(area, reason, name);
        // Replaces the grid that `SlotsOf` has put in, as these pages have tiles of their own.
        slots.grid = YoutubeGridTiles(ListsWidth);
        // Shown only at the bottom of the list, where the last row leaves room for it.
        slots.bottomLoadingImage =
            Spinner(area, "BottomLoading", {.anchor = Anchor::Bottom, .margin = {0, GapSmall}}).Object();
        slots.bottomLoadingImage->SetActive(false);
        // This notice isn't handed over in the slots; its name under the area is what it can be
        // found by.
        EmptyNotice(area, "Unreachable", "cloud_off"_icon, "YouTube Unreachable Title"_term,
                    "YouTube Unreachable Text"_term);
        // Without a prompt this stays null and is passed on as it is, so a view that takes one has
        // to allow for that.
        Ref<SceneObject> prompt;
        if (hasPrompt) {
            SceneObject& notice = EmptyNotice(area, "SignInBackGround", "account_circle"_icon,
                                              "YouTube Sign In Title"_term, "YouTube Sign In Text"_term);
            TextButton(notice, name + "SignIn", "YouTube Sign In"_term);
            prompt = notice;
        }
        // The constructor is chosen at compile time by what the view accepts, the one with most
        // parameters first. Just one branch is compiled for a view, so `slots` is moved once. A
        // view that fits none of the first two gets its slots alone, and a prompt or trail made
        // above then stays in the scene without reaching it.
        if constexpr (std::is_constructible_v<View, FileScrollView::Slots, Ref<SceneObject>, BreadcrumbTrail&>) {
            views.emplace_back(area.Add<View>(std::move(slots), prompt, *trail));
        } else if constexpr (std::is_constructible_v<View, FileScrollView::Slots, Ref<SceneObject>>) {
            views.emplace_back(area.Add<View>(std::move(slots), prompt));
        } else {
            views.emplace_back(area.Add<View>(std::move(slots)));
        }
        return page;
    }

    template <class View>
    SceneObject& FolderPage(SceneObject& panel, ScrollViewType type, const Reason& reason) {
        // `type` has to be the one that the view passes to its own base class, such as
        // `ScrollViewType::USB` for `USBScrollView`, since the names and the refresh script follow
        // from it and not from `View`.
        const std::string name = EnumName(type);
        SceneObject& page = Area(panel, name, Below(HeaderHeight));
        SceneObject& bar =
            Row(page, "PathBar", {.size = {Fill, TargetSmall}, .anchor = Anchor::Top, .margin = {GapLarge, 0}});
        BreadcrumbTrail& trail = Breadcrumbs(bar, "Breadcrumbs");
        SpriteButton& refresh = IconButton(bar, name + "Refresh", icons::Refresh, {.size = {TargetSmall}});
        // Each source is brought up to date in its own way. A type without a branch falls through
        // to the script for local folders, so a new kind of folder page needs a branch here.
        if (type == ScrollViewType::USB) {
            refresh.Object().Add<USBRefreshScript>();
        } else if (type == ScrollViewType::NetworkDirectory) {
            refresh.Object().Add<NetworkRefreshScript>();
        } else if (type == ScrollViewType::QuillcastDirectory) {
            refresh.Object().Add<QuillcastDirectoryRefresh>();
        } else {
            refresh.Object().Add<DirectoryRefreshScript>();
        }

        SceneObject& area = ListArea(page, name + "ScrollView", Below(SubheaderHeight, 0));
        FileScrollView::Slots slots = SlotsOf(area, reason, name);
        // `SlotsOf` leaves this slot unset, because of the pages built here just the folder pages
        // hand over the icon of their refresh button.
        slots.refreshIcon = IconOf(refresh);
        views.emplace_back(area.Add<View>(std::move(slots), trail));
        return page;
    }

    // Public because `BuildLists` moves both out once the last page has been built.
    ScrollViewManager::ChannelPanels panels;
    std::vector<Ref<FileScrollView>> views;

private:
    // Makes the slots that all kinds of page share. The notices become children of the area, so
    // their names may repeat from list to list, while the retry buttons get the list's name in
    // front. What isn't set here keeps its default, and the caller may add to it.
    static FileScrollView::Slots SlotsOf(SceneObject& area, const Reason& reason, const std::string& name) {
        SceneObject& spinner = Spinner(area, "EmptyLoading").Object();
        spinner.SetActive(false);
        FileScrollView::Slots slots{
            .list = ListRows(ListsWidth),
            .grid = GridTiles(ListsWidth),
            .imageBackGround = EmptyNotice(area, "ImageBackGround", reason.icon, reason.title, reason.text),
            .filteredOut = EmptyNotice(area, "FilteredOut", "filter_list"_icon, "Browser Filtered Title"_term,
                                       "Browser Filtered Text"_term),
            .emptyLoadingImage = spinner};
        // Without this the two slots stay null, so a view has to expect lists that have no such
        // notices.
        if (reason.isListed) std::tie(slots.listingFailed, slots.listingFailedBar) = ListingFailedNotices(area, name);
        return slots;
    }

    SceneObject& _lists;
};

/// The two tabs of a channel that lists both files and folders.
template <class TabButton, class TabType>
void FilesAndFoldersTabs(SceneObject& panel, const std::string& name, SceneObject& files, SceneObject& folders) {
    // Both pages have to exist already, as each tab is given the one it stands for. With "Home" as
    // the name the tabs become "HomeAllFilesTab" and "HomeDirectoryTab".
    SceneObject& bar = TabBar(panel, "Tabs", InHeader(Anchor::Top, {Fit, Target}));
    Tab(bar, name + "AllFilesTab", "Browser Tab All Files"_term).Object().Add<TabButton>(TabType::AllFiles, files);
    Tab(bar, name + "DirectoryTab", "Browser Tab Folders"_term).Object().Add<TabButton>(TabType::Directory, folders);
    HideWhileSelecting(bar);
    // The files are the tab that shows first.
    HideOnceAwake(folders);
}

// Builds three channels and not just the home one: the VR videos and the local pictures get panels
// of their own, with a single page and no tabs.
void HomePanel(ListsBuilder& builder) {
    // Shared by the files and the pictures, and filled in once, with the home directory as it is
    // when the lists are built.
    const Caption whereToPutThem("Browser Empty Library Text"_term, HelperScript::GetHomeDirectory());
    SceneObject& panel = builder.ChannelPanel(ChannelType::Home);
    SceneObject& files = builder.Page<AllFileScrollView>(
        panel, "AllFiles", {"video_library"_icon, "Browser Empty Library Title"_term, whereToPutThem});
    SceneObject& folders = builder.FolderPage<LocalDirectoryScrollView>(
        panel, ScrollViewType::Directory,
        {"folder_open"_icon, "Browser Empty Folder Title"_term, "Browser Empty Folder Text"_term});
    FilesAndFoldersTabs<HomeTabButton, HomeChannelTab>(panel, "Home", files, folders);

    builder.Page<VRVideoScrollView>(builder.ChannelPanel(ChannelType::VrVideos), "VrVideos",
                                    {"vrpano"_icon, "Browser Empty VR Title"_term, "Browser Empty VR Text"_term});
    builder.Page<ImagesScrollView>(builder.ChannelPanel(ChannelType::LocalImages), "LocalImage",
                                   {"photo_library"_icon, "Browser Empty Pictures Title"_term, whereToPutThem});
}

void HiddenPanel(ListsBuilder& builder) {
    const Reason reason{"visibility_off"_icon, "Browser Empty Hidden Title"_term, "Browser Empty Hidden Text"_term};
    SceneObject& panel = builder.ChannelPanel(ChannelType::HiddenFiles);
    // Both pages leave `SubheaderHeight` free at the top, though neither puts anything there: the
    // check box belongs to the panel and lies over that strip, so that it stays in place when the
    // tab changes.
    SceneObject& files = builder.Page<HiddenVideoScrollView>(panel, "HiddenFiles", reason, SubheaderHeight);
    SceneObject& folders = builder.Page<HiddenDirectoryScrollView>(panel, "HiddenDirectory", reason, SubheaderHeight);
    FilesAndFoldersTabs<HiddenTabButton, HideChannelTab>(panel, "Hidden", files, folders);

    // The margin of `HeaderHeight` puts the box where the pages begin. It is `TargetSmall` high
    // and the strip is `TargetSmall + GapSmall`, so `GapSmall` remains between it and the list.
    const Place aboveList{.size = {Fill, TargetSmall}, .anchor = Anchor::Top, .margin = {GapLarge, HeaderHeight}};
    CheckBox(panel, "AutoHideDirectories", "Browser Auto Hide"_term, aboveList)
        .Object()
        .Add<AutoHideDirectorysWhenExit>();
}

/// The servers, and the folders of the one that is open.
void NetworkPanel(ListsBuilder& builder) {
    SceneObject& panel = builder.ChannelPanel(ChannelType::Network);
    SceneObject& devices = builder.Page<NetWorkDeviceScrollView>(
        panel, "NetworkDevices", {"lan"_icon, "Browser Empty Servers Title"_term, "Browser Empty Servers Text"_term},
        SubheaderHeight);
    // While the search has found no server yet, the view says so where an empty view does.
    EmptyNotice(devices.GetInChildren<NetWorkDeviceScrollView>()->Object(), "SearchingNotice", "search"_icon,
                "Network Searching"_term, {});
    // Fills the strip that the page was given with `SubheaderHeight`. The spacer takes up the free
    // width, so the button sits at the right end.
    SceneObject& bar =
        Row(devices, "SearchBar", {.size = {Fill, TargetSmall}, .anchor = Anchor::Top, .margin = {GapLarge, 0}});
    Spacer(bar);
    IconButton(bar, "NetWorkDeviceRefreshButton", icons::Refresh, {.size = {TargetSmall}})
        .Object()
        .Add<NetWorkDeviceRefreshButton>();
    // The last `true` marks the list as filled by a server, which adds the notices for a failed
    // listing.
    SceneObject& folders = builder.FolderPage<NetworkDirectoryScrollView>(
        panel, ScrollViewType::NetworkDirectory,
        {"folder_open"_icon, "Browser Empty Folder Title"_term, "Browser Empty Folder Text"_term, true});
    // Neither page is hidden here, unlike the second page of a tabbed channel; `NetworkPages`
    // receives both. It has to be added after them.
    panel.Add<NetworkPages>(devices, folders);
}

/// Above the results: the bar with its field, the filters, and the earlier searches over the list.
void SearchBar(SceneObject& page) {
    // The bar is `Target` high with `GapSmall` below it. The same sum is the `top` of the search
    // page in `YoutubePanels`, the upper edge of the mask and the margin of the history, so the
    // four have to change together.
    SceneObject& bar = Row(page, "SearchBar", {.size = {Fill, Target}, .anchor = Anchor::Top, .margin = {GapLarge, 0}},
                           {.gap = GapSmall});
    SceneObject& box = Area(bar, "FieldBox", {.size = {Fill, Target}});
    // A filled box as large as the field's box. The field keeps a margin of 2 on each side, so
    // that much of the accent colour shows around it as a frame.
    SceneObject& border = Box(box, "Border", Whole, {.color = Accent, .radius = Radius}).Object();
    ZorVixInputField& field = InputField(box, "SearchField", {.size = {Fill, Fill}, .margin = {2, 2}},
                                         {.placeholder = "YouTube Search Placeholder"_term, .characterLimit = 200});
    SpriteButton& clear = IconButton(bar, "SearchClear", icons::Close, {.size = {Target}});
    // Subscribed in the field's name, so the subscriber is the same object that the closure refers
    // to. The composition is discarded before the text is cleared, as it could otherwise be
    // written into the emptied field.
    clear.OnButtonClicked.Subscribe(&field, [&field] {
        // What the input method still composes goes too, so that no part of the search comes back.
        if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->DiscardComposition();
        field.SetText("", true);
        SearchContentManager::OnSelect();
    });
    IconButton(bar, "SearchClose", "expand_less"_icon, {.size = {Target}}).Object().Add<SearchBarCloseButton>();
    bar.Add<YouTubeSearchBarScript>();

    // Over the results while the bar is selected, so that a click beside it deselects the bar.
    SceneObject& mask = Box(page, "YoutubeSearchMask", Below(Target + GapSmall, 0),
                            {.color = Color::Hex(0x000000, 0.35f), .radius = Radius, .isSolid = true})
                            .Object();
    mask.Add<YoutubeSearchMask>();
    // Starts without rows and fits its height to its content, so it grows with the searches that
    // are put into it. `SearchContentManager` gets it as the parent for them.
    Image& history = Box(page, "SearchHistory",
                         {.size = {Fill, Fit}, .anchor = Anchor::Top, .margin = {GapLarge, Target + GapSmall}},
                         {.color = Raised, .radius = Radius, .isSolid = true});
    AsColumn(history.Object(), {.gap = 0, .padding = {GapSmall, GapSmall}});
    // Comes last because its slots refer to everything made above. It sits on the page and not on
    // the bar, as the mask and the history lie outside the bar.
    page.Add<SearchContentManager>(SearchContentManager::Slots{.field = field,
                                                               .border = border,
                                                               .clearButton = clear.Object(),
                                                               .historyParent = history.Object(),
                                                               .bar = bar,
                                                               .mask = mask});
}

void YoutubePanels(ListsBuilder& builder) {
    // Serves all the YouTube pages but the search, which has a reason of its own.
    const Reason empty{"smart_display"_icon, "YouTube Empty Title"_term, "YouTube Empty Text"_term};

    SceneObject& panel = builder.ChannelPanel(ChannelType::Youtube);
    SceneObject& home =
        builder.YoutubePage<YoutubeHomeScrollView>(panel, ScrollViewType::YoutubeHome, empty, false, false);
    SceneObject& sphere =
        builder.YoutubePage<Youtube360ScrollView>(panel, ScrollViewType::Youtube360, empty, false, false);
    // Of the three pages in this panel the home page is the one left showing. The search page is
    // hidden as well and has no tab below, so it has to be opened in another way.
    HideOnceAwake(sphere);
    SceneObject& search = builder.YoutubePage<YoutubeSearchScrollView>(
        panel, ScrollViewType::YoutubeSearch,
        {"search"_icon, "YouTube Search Empty Title"_term, "YouTube Search Empty Text"_term}, false, false,
        Target + GapSmall);
    SearchBar(search);
    HideOnceAwake(search);
    SceneObject& bar = TabBar(panel, "Tabs", InHeader(Anchor::Top, {Fit, Target}));
    Tab(bar, "YoutubeHomeTab", "YouTube Tab Home"_term).Object().Add<YoutubeTabButton>(YoutubeChannelTab::Home);
    Tab(bar, "Youtube360Tab", "YouTube Tab 360"_term).Object().Add<YoutubeTabButton>(YoutubeChannelTab::Youtube360);
    (void)home;

    SceneObject& subscriptions = builder.ChannelPanel(ChannelType::YouTubeSubscription);
    SceneObject& videos = builder.YoutubePage<YouTubeSubscriptionVideoScrollView>(
        subscriptions, ScrollViewType::YoutubeSubscriptionVideos, empty, false, true);
    // The channels form a tree, so this page gets a trail besides the prompt, while the list of
    // videos beside it has the prompt alone.
    SceneObject& channels = builder.YoutubePage<YouTubeSubscriptionChannelScrollView>(
        subscriptions, ScrollViewType::YoutubeSubscriptionChannels, empty, true, true);
    SceneObject& tabs = TabBar(subscriptions, "Tabs", InHeader(Anchor::Top, {Fit, Target}));
    Tab(tabs, "YoutubeAllVideosTab", "YouTube Tab All Videos"_term)
        .Object()
        .Add<YouTubeSubscriptionTabButton>(YoutubeSubscriptionTab::AllVideos, videos);
    Tab(tabs, "YoutubeChannelsTab", "YouTube Tab Channels"_term)
        .Object()
        .Add<YouTubeSubscriptionTabButton>(YoutubeSubscriptionTab::Channles, channels);
    // Leaves the page of all videos as the one that shows first.
    HideOnceAwake(channels);

    builder.YoutubePage<YouTubeYouScrollView>(builder.ChannelPanel(ChannelType::YouTubeYou), ScrollViewType::YouTubeYou,
                                              empty, true, true);
}

/// The PCs that run the PC program; the page of choices of one; and its files, in two tabs.
void QuillcastPanel(ListsBuilder& builder) {
    // The panel holds three layers: the list of PCs, the page of choices, and the files.
    // `QuillcastPages` receives all three at the end, and none of them is hidden here.
    SceneObject& panel = builder.ChannelPanel(ChannelType::Quillcast);
    SceneObject& list = builder.Page<QuillcastMirrorScrollView>(
        panel, "Quillcast",
        {"computer"_icon, "Browser Empty Quillcast Title"_term, "Browser Empty Quillcast Text"_term});
    TextButton(panel, "AddQuillcastServer", "Quillcast Add PC"_term, InHeader(Anchor::Top, {Fit, Target}),
               {.style = ButtonStyle::Primary, .icon = "add"_icon})
        .Object()
        .Add<AddQuillcastServerScript>();
    SceneObject& select = Area(panel, "QuillcastSelect", Below(HeaderHeight));
    QuillcastPages::SelectSlots page = BuildQuillcastSelectPage(select);

    // Covers the whole panel, header included. Its pages keep clear of the header themselves and
    // its tabs sit in it, so placing this area below the header would leave that height free
    // twice.
    SceneObject& files = Area(panel, "QuillcastFiles");
    files.Add<BackToSelectPageScript>();
    SceneObject& all = builder.Page<QuillcastAllFileScrollView>(
        files, "QuillcastAllFiles",
        {"video_library"_icon, "Browser Empty Folder Title"_term, "Browser Empty Folder Text"_term, true});
    SceneObject& folders = builder.FolderPage<QuillcastDirectoryScrollView>(
        files, ScrollViewType::QuillcastDirectory,
        {"folder_open"_icon, "Browser Empty Folder Title"_term, "Browser Empty Folder Text"_term, true});
    // The tabs belong to the files' area and not to the panel, so they come and go with it and
    // don't share the header with the button for adding a PC.
    SceneObject& bar = TabBar(files, "Tabs", InHeader(Anchor::Top, {Fit, Target}));
    Tab(bar, "QuillcastAllFilesTab", "Browser Tab All Files"_term)
        .Object()
        .Add<QuillcastFileTabButton>(QuillcastFileTab::AllFiles, all);
    Tab(bar, "QuillcastDirectoryTab", "Browser Tab Folders"_term)
        .Object()
        .Add<QuillcastFileTabButton>(QuillcastFileTab::Directory, folders);
    HideOnceAwake(folders);
    // The slots refer to all that was built above, so this has to stay the last step.
    panel.Add<QuillcastPages>(QuillcastPages::Slots{.list = list, .select = select, .files = files, .page = page});
}

}  // namespace

// `panel` takes the channels and becomes the home of both managers, while the dialogs and account
// panels go on `browser`, outside the lists.
void BuildLists(SceneObject& panel, SceneObject& browser) {
    ListsBuilder builder(panel);
    HomePanel(builder);
    HiddenPanel(builder);
    YoutubePanels(builder);
    builder.FolderPage<USBScrollView>(
        builder.ChannelPanel(ChannelType::USB), ScrollViewType::USB,
        {"usb"_icon, "Browser Empty Folder Title"_term, "Browser Empty Folder Text"_term});
    NetworkPanel(builder);
    QuillcastPanel(builder);
    builder.Page<ShortcutScrollView>(
        builder.ChannelPanel(ChannelType::Shortcut), "Shortcut",
        {"push_pin"_icon, "Browser Empty Pinned Title"_term, "Browser Empty Pinned Text"_term});
    SceneObject& rooms = builder.ChannelPanel(ChannelType::PubRooms);
    // The reason is chosen once, while the lists are being built, so a change in `IsConfigured`
    // afterwards doesn't alter the notice. `SubheaderHeight` leaves room above the list on the
    // page that `BuildRoomsHeader` is given.
    BuildRoomsHeader(builder.Page<PubRoomScrollView>(
        rooms, "PubRooms",
        MultiPlayerManager::IsConfigured()
            ? Reason{"group"_icon, "Rooms Empty Title"_term, "Rooms Empty Text"_term}
            : Reason{"group"_icon, "Rooms Not Set Up Title"_term, "Rooms Not Set Up Text"_term},
        SubheaderHeight));
    BuildToolbar(panel, browser);
    BuildNetworkDialogs(browser);
    BuildYouTubeAccountPanels(browser);

    // Moving the panels and views out leaves the builder empty, so a page added below this point
    // would reach neither manager. The mask is made here, after all the channel panels.
    panel.Add<ScrollViewManager>(std::move(builder.panels), BlackMask(panel, "MiddleBlackMask"));
    panel.Add<FileScrollViewManager>(std::move(builder.views));
}

}  // namespace RidizuZO::browser
