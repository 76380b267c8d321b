#include "shares/ui/NetworkHistorySwitcher.h"

#include "browser/history/FavOrRecentMananger.h"

namespace RidizuZO {

void NetworkHistorySwitcher::GetSwitcherValue() {
    const auto* lists = FavOrRecentMananger::Singleton();
    _switcherValue = lists && lists->ShowNetWorkHistory() ? 1 : 0;
}

void NetworkHistorySwitcher::SetSwitcherValue() {
    GlobalSliderSwitcher::SetSwitcherValue();
    // The switch follows the lists' own state, so that a switch flipped twice in a frame cannot part from it.
    if (auto* lists = FavOrRecentMananger::Singleton()) lists->SetShowNetWorkHistory(!lists->ShowNetWorkHistory());
}

}  // namespace RidizuZO
