/*
 * Builds the settings panel: a header, a row of tabs and one scrolling page for each tab.
 * ScrollViewManager holds the current page type. A tab button writes its own type there and, when
 * OnCurrentGlobalPageChanged is raised, compares the two again to show or hide its page. While the
 * panel is enabled, the channel and history lists beside it have their content disabled, and a
 * trigger release over either of them closes the panel.
 */
#include "browser/ScrollViewManager.h"
#include "browser/TemplateParts.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Device.h"
#include "shell/interface/Layout.h"
#include "shell/settings/GlobalSettingManager.h"
#include "shell/settings/GlobalSettingPages.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/OnTriggerUpEventObj.h"

namespace RidizuZO {
namespace {

void Close() {
    GlobalSettingManager::Singleton()->OpenGlobalSetting(false);
}

// Ties one tab to one page. It sits on the tab and not on the page, so it still hears the event
// while its page is inactive and can bring it back.
class GlobalSettingPageButton final : public GroupSpriteButtonBehaviour<GlobalPageType> {
public:
    GlobalSettingPageButton(GlobalPageType type, SceneObject& page)
        : GroupSpriteButtonBehaviour(type), _currentPage(page) {}

    // Runs on each tab button, so the button whose type is current shows its page and the others
    // hide theirs. The types in the table are distinct, so no two pages match at once.
    void SetButtonStatus() override {
        GroupSpriteButtonBehaviour::SetButtonStatus();
        _currentPage->SetActive(GetCurrentType() == Value());
    }

private:
    void Awake() override {
        GroupSpriteButtonBehaviour::Awake();
        ActionManager::OnCurrentGlobalPageChanged.Subscribe(this, &GlobalSettingPageButton::SetButtonStatus);
    }

    GlobalPageType GetCurrentType() override { return ScrollViewManager::Singleton()->CurrentGlobalPage(); }
    void SetCurrentType() override { ScrollViewManager::Singleton()->SetCurrentGlobalPage(Value()); }

    Ref<SceneObject> _currentPage;
};

/// The lists that show on either side of the panel do nothing but close it.
class GlobalSettingOnTriggerUpObj final : public OnTriggerUpEventObj {
    void OnEnable() override {
        OnTriggerUpEventObj::OnEnable();
        ChannelScrollViewManager::Singleton()->DisableContentInteractable();
        FavOrRecentMananger::Singleton()->DisableContentInteractable();
    }

    // The null checks let the panel be disabled when a list manager no longer exists, and the
    // other list still gets its input back.
    void OnDisable() override {
        OnTriggerUpEventObj::OnDisable();
        if (auto* channels = ChannelScrollViewManager::Singleton()) channels->EnableContentInteractable();
        if (auto* history = FavOrRecentMananger::Singleton()) history->EnableContentInteractable();
    }

    // True only when the gaze is within one of the two lists, in which case the panel has been
    // closed; elsewhere nothing happens here.
    bool OnTriggerOtherObject() override {
        const bool isOnList = IsGazeWithin(ChannelScrollViewManager::Singleton()->Object()) ||
                              IsGazeWithin(FavOrRecentMananger::Singleton()->Object());
        if (isOnList) Close();
        return isOnList;
    }
};

}  // namespace

// What the panel holds below its header and tabs.
const float PageHeight = theme::HomeSize.y - 2 * theme::PanelPadding - theme::Target - theme::Target - 2 * theme::Gap;

void BuildGlobalSetting(SceneObject& panel) {
    using namespace browser;
    // Half the difference of the two widths centres the panel over both lists together. With
    // widths of 300 and 200, say, it moves by 50; with equal widths it stays in the middle.
    const Vector2 overTheLists{(ChannelsWidth - HistoryWidth) / 2, -layout::BarAtHome.y};
    Locate(panel, {.size = {ListsWidth, theme::HomeSize.y}, .offset = overTheLists, .floats = true});
    AsPanel(panel);
    panel.Add<GlobalSettingOnTriggerUpObj>();
    auto& column = Column(panel, "Content", Whole, {.padding = theme::PanelPadding});

    auto& header = Row(column, "Header");
    Label(header, "Title", "Global Settings"_term, {.size = {Fill}}, {.style = theme::Title});
    Label(header, "Version", "Zorvix " + HelperScript::GetVersion(), {}, {.style = theme::Detail});
    OnClick(IconButton(header, "HideGlobalSetting", theme::icons::Close, {}, {.audio = ButtonAudioType::Close}), Close);

    // The order here is the order of the tabs. A further page needs its type, title and builder in
    // this table.
    const struct {
        GlobalPageType type;
        Term title;
        void (*build)(SceneObject& page, SceneObject& panel);
    } pages[] = {
        {GlobalPageType::General, "Global Settings General"_term, BuildGeneralPage},
        {GlobalPageType::Playback, "Global Settings Playback"_term, BuildPlaybackPage},
        {GlobalPageType::Display, "Global Settings Display"_term, BuildDisplayPage},
        {GlobalPageType::Control, "Global Settings Control"_term, BuildControlPage},
    };
    auto& tabs = TabBar(column, "Pages", {.size = {Fill}});
    for (const auto& [type, title, build] : pages) {
        // A page scrolls when its rows are more than the panel holds.
        auto& rows = ScrollColumn(column, EnumName(type) + "Page", {.size = {Fill, PageHeight}}, {.gap = 0});
        // The builder fills the inner column, while the object to show and hide is that column's
        // parent, which holds the whole scrolling area.
        build(rows, panel);
        SceneObject& page = *rows.Parent();
        // Starts hidden; the tab button made next shows it once its type is the current one.
        page.SetActive(false);
        Tab(tabs, EnumName(type) + "PageButton", title, {.size = {Fill}})
            .Object()
            .Add<GlobalSettingPageButton>(type, page);
    }
}

}  // namespace RidizuZO
