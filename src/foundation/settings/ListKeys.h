#pragma once

#include <string>

#include "foundation/Prelude.h"

/// The settings that each list keeps for itself.
namespace RidizuZO::HelperScript {

std::string ViewTypePlayerPrefsKey(ScrollViewType list);
std::string SortTypePlayerPrefsKey(ScrollViewType list);
std::string SortDirectionPlayerPrefsKey(ScrollViewType list);
std::string FilterTypePlayerPrefsKey(ScrollViewType list);

/// None for a list that has no filter.
FilterType GetDefaultFilterType(ScrollViewType list);

}  // namespace RidizuZO::HelperScript
