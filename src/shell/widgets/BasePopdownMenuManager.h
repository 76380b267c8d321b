#pragma once

#include <algorithm>

#include "platform/core/EnumNames.h"
#include "shell/widgets/BasePopdownMenu.h"

namespace RidizuZO {

/// A pop-down menu over the members of an enumeration, by rising value. Each item is named after its member.
template <NamedEnum T>
class BasePopdownMenuManager : public BasePopdownMenu {
public:
    /// Makes a value the current one. An override calls this first, then applies and stores it.
    virtual void ChangeType(T changedType) { BasePopdownMenu::ChangeIndex(IndexOf(changedType)); }

    void ChangeIndex(int index) final { ChangeType(Members().at(index)); }

protected:
    /// The value in force. One that is no member shows as the first.
    virtual T GetCurrentType() = 0;
    virtual Caption ConvertEnumToString(T value) = 0;

private:
    static const std::vector<T>& Members() {
        static const std::vector<T> members = [] {
            std::vector<T> values = EnumValues<T>();
            std::ranges::sort(values);
            return values;
        }();
        return members;
    }

    static int IndexOf(T value) {
        const auto member = std::ranges::find(Members(), value);
        return member == Members().end() ? 0 : static_cast<int>(member - Members().begin());
    }

    int GetTotalNum() final { return static_cast<int>(Members().size()); }
    int GetCurrentIndex() final { return IndexOf(GetCurrentType()); }
    Caption ConvertIndexToString(int index) final { return ConvertEnumToString(Members().at(index)); }
    std::string ItemName(int index) final { return EnumName(Members().at(index)); }
};

}  // namespace RidizuZO
