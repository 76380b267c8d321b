#pragma once

#include <cstdint>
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
/// Adding and finding take constant time; removing, and reaching the record at a place in the shown order, logarithmic
/// time, however many were removed before. So a burst of changes costs in proportion to its size. It belongs to the
/// thread that its records belong to, so a job can fill and arrange one and hand it over whole.
class FileList {
public:
    /// Keeps the record without showing it. False, and nothing changes, when its address is known.
    bool Add(RecordPtr record);
    /// Show a record that was added and is not shown yet.
    void ShowLast(const BaseFileInfo& record);
    /// This one takes time in proportion to the length of the list.
    void ShowFirst(const BaseFileInfo& record);
    /// False when the address is not known.
    bool Remove(const std::string& address);

    /// Shows the folders, then the videos, then the pictures that the filter admits, each group sorted by itself.
    void Arrange(const ListOrder& order);
    /// Shows exactly these of its records.
    void Show(const RecordList& records);

    RecordPtr Find(const std::string& address) const;
    /// In the order of their arrival.
    RecordList All() const;
    RecordList Shown() const;
    int ShownCount() const { return _shownCount; }
    bool IsEmpty() const { return _slots.empty(); }
    const RecordPtr& ShownAt(int index) const { return _records[_shown[_isLive.Find(index)]]; }

private:
    using Slot = std::uint32_t;

    /// Counts the places of the shown order that still hold a record, so that the one at a place can be found without
    /// sweeping the order of those that were removed.
    class Places {
    public:
        void Clear() { _tree.clear(); }
        /// Adds a place at the end.
        void Append(int isLive);
        void Remove(std::size_t place);
        /// Counts them all anew, at once.
        void Assign(const std::vector<int>& isLive);
        /// The place of the live one that has so many before it.
        std::size_t Find(int index) const;

    private:
        int PrefixSum(std::size_t count) const;

        std::vector<int> _tree;  // A Fenwick tree; node i, from 1, counts the places (i - lowest bit of i, i].
    };

    void MarkShown(const BaseFileInfo& record);
    void ShowNothing();
    /// Drops the removed records from the shown order once they are as many as those still in it.
    void CompactShown();

    RecordList _records;         // A removed record leaves its slot null, so that no other has to move.
    std::vector<bool> _isShown;  // By slot.
    std::vector<Slot> _placeOf;  // By slot: where a shown one is in _shown.
    std::unordered_map<std::string, Slot> _slots;
    std::vector<Slot> _shown;  // May hold removed ones, which _isLive leaves out.
    Places _isLive;
    int _shownCount = 0;
};

}  // namespace RidizuZO
