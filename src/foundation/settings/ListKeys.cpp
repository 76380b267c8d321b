/*
 * Builds each list's preference keys from its enumerator name plus a suffix, so renaming either
 * one loses touch with the values already stored.
 */
#include "foundation/settings/ListKeys.h"

#include <algorithm>

#include "foundation/ConstValue.h"

namespace RidizuZO::HelperScript {

std::string ViewTypePlayerPrefsKey(ScrollViewType list) {
    return EnumName(list) + "ViewType";
}

std::string SortTypePlayerPrefsKey(ScrollViewType list) {
    return EnumName(list) + "SortType";
}

std::string SortDirectionPlayerPrefsKey(ScrollViewType list) {
    return EnumName(list) + "SortDirection";
}

std::string FilterTypePlayerPrefsKey(ScrollViewType list) {
    return EnumName(list) + "FilterType";
}

FilterType GetDefaultFilterType(ScrollViewType list) {
    // The first row for the list decides; a list without a row falls back to None.
    const auto row = std::ranges::find(ConstValue::ScrollViewConfigMap, list, &ConstValue::ScrollViewConfig::list);
    return row == ConstValue::ScrollViewConfigMap.end() ? FilterType::None : row->DefaultFilterType;
}

}  // namespace RidizuZO::HelperScript
