#pragma once

#include <gmock/gmock.h>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/lists/FileScrollView.h"
#include "browser/tiles/FileItemEvent.h"
#include "library/DataBaseManager.h"
#include "media/scan/LocalScan.h"
#include "platform/scene/Scene.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "playback/environment/ScreenFadeScript.h"
#include "support/AppRig.h"
#include "support/TestLibrary.h"

namespace test {

using namespace RidizuZO;
using Names = std::vector<std::string>;

/// The app over a storage of small clips and pictures.
class BrowserRig : public AppRig {
public:
    /// Each clip is a little larger than the one before.
    void AddFiles(const Names& paths) {
        for (const std::string& path : paths) {
            const bool isPicture = path.ends_with(".png");
            const auto sample = _samples / (isPicture ? "picture.png" : "clip.mp4");
            if (!exists(sample)) {
                Ffmpeg(isPicture ? "-f lavfi -i color=red:64x36 -frames:v 1"
                                 : "-f lavfi -i color=blue:160x90:r=2:d=120 -pix_fmt yuv420p",
                       sample);
            }
            const auto file = Storage() / path;
            WriteFile(file, ReadFile(sample));
            ++_count;
            if (!isPicture) resize_file(file, (128 + _count) << 10);
        }
    }

private:
    TempFolder _samples;
    int _count = 0;
};

inline FileScrollViewManager& Lists() {
    return *FileScrollViewManager::Singleton();
}

inline DataBaseManager& Library() {
    return *DataBaseManager::Singleton();
}

inline FileScrollView& CurrentList() {
    return *Lists().GetFileScrollView(ScrollViewManager::Singleton()->CurScrollViewType());
}

/// Waits until the storage is scanned, the current list is read and every change has reached the lists.
inline void Settle(App& app) {
    const auto isQuiet = [] {
        return !LocalScan::IsWalking() && !CurrentList().IsLoading() && !Lists().HasPendingChanges();
    };
    if (!app.Until(isQuiet)) throw std::runtime_error("The browser never came to rest");
    app.Step(2);
}

/// Whether the view is clear of the black that it fades in from at the start, and around each change of scene: the
/// colours seen before are not yet those of what is drawn.
inline bool IsClearOfFade() {
    return ScreenFadeScript::Singleton()->Alpha() == 0;
}

/// The tiles that a user sees in a list, in reading order.
inline std::vector<FileItemEvent*> TilesOf(const SceneObject& list) {
    auto tiles = list.GetAllInChildren<FileItemEvent>();
    std::erase_if(tiles, [](FileItemEvent* tile) {
        return !tile->Object().IsActive() || tile->Object().Require<CanvasGroup>().Alpha() == 0;
    });
    std::ranges::sort(tiles, {}, [](FileItemEvent* tile) {
        const Vector2 place = RectOf(*tile).AnchoredPosition();
        return std::pair(-place.y, place.x);
    });
    return tiles;
}

inline Names NamesOn(const SceneObject& list = CurrentList().Object()) {
    Names names;
    for (const FileItemEvent* tile : TilesOf(list)) names.push_back(tile->Slots().NameText->GetText());
    return names;
}

/// Waits for the tile of this name in `list`, or else in the list that is current while it waits: what a click
/// opens may become the current list only after the click has returned, once the work it started is done.
inline FileItemEvent& Tile(App& app, const std::string& name, const SceneObject* list = nullptr) {
    const auto shown = [&]() -> const SceneObject& { return list ? *list : CurrentList().Object(); };
    if (!app.Until([&] { return std::ranges::count(NamesOn(shown()), name) > 0; }, std::chrono::seconds(30))) {
        throw std::runtime_error(fmt::format("No tile {} among {}", name, testing::PrintToString(NamesOn(shown()))));
    }
    const Names names = NamesOn(shown());
    return *TilesOf(shown())[std::ranges::find(names, name) - names.begin()];
}
inline FileItemEvent& Tile(App& app, const std::string& name, const SceneObject& list) {
    return Tile(app, name, &list);
}

/// For `EXPECT_TRUE`: the list (by default the one that is current while it waits) comes to show exactly these.
inline testing::AssertionResult ComesToShow(App& app, const Names& names, const SceneObject* list = nullptr) {
    const auto shown = [&]() -> const SceneObject& { return list ? *list : CurrentList().Object(); };
    if (app.Until([&] { return NamesOn(shown()) == names; }, std::chrono::seconds(30)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it shows " << testing::PrintToString(NamesOn(shown()));
}
inline testing::AssertionResult ComesToShow(App& app, const Names& names, const SceneObject& list) {
    return ComesToShow(app, names, &list);
}

inline void ClickTile(App& app, const std::string& name) {
    app.Click(Tile(app, name).Object());
}

/// Opens a menu of the toolbar, clicks these entries, and closes it again unless one of them did.
inline void Choose(App& app, const std::string& menu, const Names& entries) {
    Settle(app);
    app.Advance(0.3);
    app.Click(menu);
    for (const std::string& entry : entries) app.Click(menu + "Menu/" + entry);
    if (App::Shows(menu + "Menu")) app.Click(menu);
}

inline void SortByName(App& app) {
    Choose(app, "Sort", {"SortByName", "SortAscending"});
}

inline bool IsSelected(App& app, std::string_view button) {
    return app.Find(button).Require<SpriteButton>().IsSelected();
}

}  // namespace test
