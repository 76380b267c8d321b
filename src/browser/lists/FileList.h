#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// What a list shows, and in which order.
struct ListOrder {
    FilterType filter = FilterType::None;
    FileSortType sortType = FileSortType::Date;
    FileSortDirection direction = FileSortDirection::Descending;

    bool Admits(const BaseFileInfo& record) const;
    bool operator==(const ListOrder&) const = default;
};

/// The records of one list: all that its source gave, one for each address, and those of them that are shown.
///
/// Adding, finding and removing take constant time. It belongs to the thread that its records belong to, so a job can
/// fill and arrange one and hand it over whole.
class FileList {
public:
    /// Keeps the record without showing it. False, and nothing changes, when its address is known.
    bool Add(RecordPtr record);
    /// Show a record that was added and is not shown yet.
    void ShowLast(const BaseFileInfo& record) { _shown.push_back(MarkShown(record)); }
    void ShowFirst(const BaseFileInfo& record) { _shown.push_front(MarkShown(record)); }
    /// False when the address is not known.
    bool Remove(const std::string& address);

    /// Shows the folders, then the videos, then the pictures that the filter admits, each group sorted by itself.
    void Arrange(const ListOrder& order);
    /// Shows a record that was added and is not shown yet where `Arrange` would put it among those shown, which it
    /// must have arranged in the same order. Takes the time of a search and of one insertion into the shown.
    void ShowInOrder(const BaseFileInfo& record, const ListOrder& order);
    /// Shows exactly these of its records.
    void Show(const RecordList& records);

    RecordPtr Find(const std::string& address) const;
    /// In the order of their arrival.
    RecordList All() const;
    RecordList Shown() const;
    int ShownCount() const { return _shownCount; }
    bool IsEmpty() const { return _slots.empty(); }
    const RecordPtr& ShownAt(int index) const { return _records[ShownSlots()[index]]; }
    /// Changes with what is shown, or its order, and with no list's change but this one's: equal revisions of two
    /// lists mean that they show the same records in the same order.
    std::uint64_t Revision() const { return _revision; }

private:
    using Slot = std::uint32_t;

    const std::deque<Slot>& ShownSlots() const;
    Slot MarkShown(const BaseFileInfo& record);
    void ShowNothing();
    void Revise();

    RecordList _records;         // A removed record leaves its slot null, so that no other has to move.
    std::vector<bool> _isShown;  // By slot.
    std::unordered_map<std::string, Slot> _slots;
    // Swept of removed records when it is next read, once for any number of them. A deque, since a favourite that
    // arrives goes first.
    mutable std::deque<Slot> _shown;
    int _shownCount = 0;
    std::uint64_t _revision = 0;
};

}  // namespace RidizuZO
