/*
 * Finds interface objects by name, label text and component, and acts on what it finds. Each
 * search by object name walks the active scene below the object that carries UIAutomationManager,
 * and the finders return the first match in that order, or null. Tiles get a further filter, since
 * an active tile may be faded out or show the other kind of record. Nothing is cached, so a result
 * describes the scene at the moment of the call.
 */
#include "telemetry/automation/UIAutoSearch.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/lists/FileScrollView.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/helpers/Paths.h"
#include "media/records/ShareRecords.h"
#include "platform/core/Strings.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkDeviceInfo.h"
#include "shell/widgets/SpriteButton.h"
#include "telemetry/automation/UIAutomationManager.h"

namespace RidizuZO::UIAutoSearch {
namespace {

// An inactive object hides its whole subtree from the search. A parent is added before its
// children, which fixes what "first" means to the finders.
void Collect(SceneObject& object, std::string_view name, std::vector<SceneObject*>& found) {
    if (!object.IsActive()) return;
    if (object.Name() == name) found.push_back(&object);
    for (SceneObject* child : object.Children()) Collect(*child, name, found);
}

std::vector<SceneObject*> ActiveObjects(std::string_view name) {
    std::vector<SceneObject*> found;
    Collect(UIAutomationManager::Singleton()->Object(), name, found);
    return found;
}

template <class Test>
SceneObject* First(const std::vector<SceneObject*>& objects, Test test) {
    const auto match = std::ranges::find_if(objects, [&](SceneObject* object) { return test(*object); });
    return match == objects.end() ? nullptr : *match;
}

}  // namespace

std::vector<SceneObject*> VisibleTiles(TileKind kind) {
    const bool isList = FileScrollViewManager::Singleton()->GetCurFileListViewType() == FileListViewType::List;
    // Servers are drawn on the same tiles as files, so the record that a tile shows tells the two apart.
    auto tiles = ActiveObjects(isList ? "FileListItem(Clone)" : "FileItem(Clone)");
    // YouTube's grid draws its videos on tiles of their own, with a third line of text; they are grid tiles all
    // the same.
    if (!isList) std::ranges::copy(ActiveObjects("YoutubeItem(Clone)"), std::back_inserter(tiles));
    // A tile with zero alpha is still active, so it has to be dropped here. A tile without a
    // FileItemEvent or a record counts as a file: asked for `Device`, it gives false != true and
    // is erased; asked for `File`, false != false, and it stays.
    std::erase_if(tiles, [kind](SceneObject* tile) {
        if (tile->Get<CanvasGroup>() && tile->Get<CanvasGroup>()->Alpha() == 0) return true;
        const FileItemEvent* item = tile->Get<FileItemEvent>();
        const bool isDevice = item && item->FileInfo() && item->FileInfo()->Is<NetworkDeviceInfo>();
        return isDevice != (kind == TileKind::Device);
    });
    return tiles;
}

// Line breaks inside the text are removed, not replaced by spaces: "My\nfilm" reads as "Myfilm",
// and a name to be found must be given in that form.
std::string TextOf(const SceneObject& object, std::string_view labelName) {
    const SceneObject* label = object.FindBelow(labelName);
    const Text* text = label ? label->Get<Text>() : nullptr;
    return text ? WithoutLineBreaks(std::string(strings::Trim(text->GetText()))) : "";
}

// The comparison is exact, case included.
SceneObject* FindTile(TileKind kind, std::string_view name) {
    return First(VisibleTiles(kind), [name](SceneObject& tile) { return TextOf(tile, "Name") == name; });
}

SceneObject* FindButton(std::string_view objectName) {
    return First(ActiveObjects(objectName), [](SceneObject& object) { return object.Get<SpriteButton>() != nullptr; });
}

SceneObject* FindByText(std::string_view objectName, std::string_view text) {
    return First(ActiveObjects(objectName), [text](SceneObject& object) { return TextOf(object, "Text") == text; });
}

bool Click(SceneObject* object) {
    SpriteButton* button = object ? object->GetInChildren<SpriteButton>() : nullptr;
    if (button) button->OnPointerClick({});
    return button != nullptr;
}

namespace {

/// The bar of the list that shows. Every channel keeps its lists alive, so the first bar found may move a list that
/// nobody sees.
SceneObject* CurrentListScrollbar() {
    const auto* lists = FileScrollViewManager::Singleton();
    const auto* browser = ScrollViewManager::Singleton();
    if (lists && browser) {
        // Asking the list on screen for its own bar comes first; the search by name further down
        // is the fallback for when there is no such view or its bar is inactive.
        if (FileScrollView* view = lists->GetFileScrollView(browser->CurScrollViewType())) {
            SceneObject* bar = view->Object().Find("FileItemScrollViewScrollbar");
            if (bar && bar->IsActive() && bar->Get<Scrollbar>()) return bar;
        }
    }
    return First(ActiveObjects("FileItemScrollViewScrollbar"),
                 [](SceneObject& object) { return object.Get<Scrollbar>() != nullptr; });
}

}  // namespace

bool SetScrollbar(std::string_view step) {
    float value = -1;
    const char* end = std::from_chars(step.data(), step.data() + step.size(), value).ptr;
    SceneObject* bar = CurrentListScrollbar();
    // The whole text must be a number, so "0.5x" fails on the end pointer. A number too large for
    // a float, such as "1e99", is read to its end but leaves the value at -1, which is why -1
    // counts as failure, even when typed. "inf" and "nan" do parse, hence the check for finite
    // values.
    if (end != step.data() + step.size() || value == -1 || !std::isfinite(value) || !bar) return false;
    bar->Require<Scrollbar>().SetValue(value);
    return true;
}

VideoPtr SmbVideo(const std::string& address) {
    auto video = std::make_shared<SMBVideoFileInfo>();
    video->PathOrUrl = address;
    video->SetFileName(HelperScript::GetFileNameOfPathWithSuffix(address));
    return video;
}

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace RidizuZO::UIAutoSearch
