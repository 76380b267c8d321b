/*
 * Gives the app tests a view of the browser's current list: its names, a wait until it holds what
 * is expected, and a click on one of its tiles. The waiting parts poll through App::Until, so a
 * condition is asked again until it holds or Until gives up.
 */
#pragma once

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "media/records/BaseFileInfo.h"
#include "media/scan/LocalScan.h"
#include "support/AppRig.h"

namespace test {

/// The file names in the current list, in the order shown.
inline std::vector<std::string> ListedNames() {
    using namespace RidizuZO;
    std::vector<std::string> names;
    const ScrollViewType view = ScrollViewManager::Singleton()->CurScrollViewType();
    for (const RecordPtr& record : FileScrollViewManager::Singleton()->GetNeedShowList(view)) {
        names.push_back(record->FileName());
    }
    return names;
}

/// Waits until the current list holds just these, in any order.
inline testing::AssertionResult Lists(App& app, const std::vector<std::string>& names) {
    const auto matches = [&] {
        // A running walk may still change the list, so a match counts only once it is over.
        // Duplicates count: two files of one name must be given twice.
        return !RidizuZO::LocalScan::IsWalking() && std::ranges::is_permutation(ListedNames(), names);
    };
    if (app.Until(matches)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it lists " << testing::PrintToString(ListedNames());
}

inline void ClickTile(App& app, const std::string& name) {
    platform::SceneObject* found = nullptr;
    const auto isOnShow = [&] {
        for (const auto* tile : app.Find("InterfaceDir").GetAllInChildren<RidizuZO::FileItemEvent>()) {
            const bool isIt = tile->IsActiveAndEnabled() && tile->FileInfo() && tile->FileInfo()->FileName() == name;
            if (isIt && !found) found = &tile->Object();
        }
        return found != nullptr;
    };
    // Throws instead of returning a result, so callers need no ASSERT around a click.
    if (!app.Until(isOnShow)) throw std::runtime_error("No tile shows " + name);
    app.Click(*found);
}

}  // namespace test
