/*
 * Stores the records of a list by slot, with an index from address to slot and a separate sequence
 * of the slots on show. Records are added first and shown afterwards, either one at a time or by
 * arranging them all. A removal empties the slot and leaves its number in the shown sequence until
 * ShownSlots sweeps it out, so the sequence is to be read through that method. Slots are not
 * reused, and a change to what is shown draws a new revision.
 */
#include "browser/lists/FileList.h"

#include <algorithm>
#include <atomic>

#include "foundation/helpers/RecordLists.h"
#include "media/records/DirectoryFileInfo.h"
#include "media/records/FileNameOrder.h"
#include "media/records/LocalRecords.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {
namespace {

void Sort(RecordList& group, FileSortType sortType, bool hasSizes) {
    // Folders have no sizes, so sorting by size orders them by name. A sort type that matches no
    // branch leaves the order of arrival.
    if (sortType == FileSortType::Date) {
        HelperScript::QuickSortByFileTime(group);
    } else if (sortType == FileSortType::Size && hasSizes) {
        HelperScript::QuickSortByFileSize(group);
    } else if (sortType == FileSortType::Size || sortType == FileSortType::Name) {
        HelperScript::QuickSortByFileName(group);
    }
}

/// The place of a record's group in an arranged list, as `SplitDirectoryAndVideoFile` tells them apart.
int GroupOf(const BaseFileInfo& record) {
    // These numbers must follow the sequence of groups in Arrange: folders 0, drives 1, special
    // folders 2, videos 3, pictures 4. ShowInOrder searches by them and would miss the right place
    // if the two differed.
    if (record.Is<VideoFileInfo>()) return 3;
    if (record.Is<PictureFileInfo>()) return 4;
    if (record.Is<HardDriveFileInfo>()) return 1;
    if (record.Is<LocalSpecialDirectoryFileInfo>()) return 2;
    return 0;
}

/// How `Sort` orders a group: negative when the first comes first. None when it keeps the order of arrival.
int (*ComparisonOf(FileSortType sortType, bool hasSizes))(const BaseFileInfo&, const BaseFileInfo&) {
    // The branches must stay in step with those of Sort, or a record inserted singly would land
    // elsewhere than after a full arrangement.
    if (sortType == FileSortType::Date) return HelperScript::CompareFileInfoByFileTime;
    if (sortType == FileSortType::Size && hasSizes) {
        return [](const BaseFileInfo& a, const BaseFileInfo& b) {
            // A dynamic_cast to a reference throws when the type does not fit. The test of
            // hasSizes guards against that, together with ShowInOrder comparing records of one
            // group alone.
            return HelperScript::CompareFileInfoByFileSize(dynamic_cast<const MediaFileInfo&>(a),
                                                           dynamic_cast<const MediaFileInfo&>(b));
        };
    }
    if (sortType == FileSortType::Size || sortType == FileSortType::Name) return ImageTool::XPCompareFileInfoByFileName;
    return nullptr;
}

}  // namespace

bool ListOrder::Admits(const BaseFileInfo& record) const {
    if (record.Is<VideoFileInfo>()) return HasFlag(filter, FilterType::ShowVideo);
    if (record.Is<PictureFileInfo>()) return HasFlag(filter, FilterType::ShowPicture);
    return record.Is<DirectoryFileInfo>() && HasFlag(filter, FilterType::ShowDirectory);
}

bool FileList::Add(RecordPtr record) {
    // The next free slot is the current size: with 3 slots in use, the record gets slot 3. The
    // address is read here, before the record is moved away below.
    if (!_slots.try_emplace(record->PathOrUrl, static_cast<Slot>(_records.size())).second) return false;
    _records.push_back(std::move(record));
    // Grows along with _records, since both are indexed by slot.
    _isShown.push_back(false);
    return true;
}

void FileList::Revise() {
    // One count for every list, whichever thread it belongs to, so that a list handed over whole never takes the
    // revision of another one that was shown.
    static std::atomic<std::uint64_t> last = 0;
    _revision = ++last;
}

FileList::Slot FileList::MarkShown(const BaseFileInfo& record) {
    Revise();
    // Usually the record that was just added, which spares looking it up.
    const bool isLast = !_records.empty() && _records.back().get() == &record;
    // An address that was never added makes at() throw.
    const Slot slot = isLast ? static_cast<Slot>(_records.size() - 1) : _slots.at(record.PathOrUrl);
    _isShown[slot] = true;
    // Showing a record twice would count it twice, and ShownSlots relies on this count to notice
    // removals.
    ++_shownCount;
    return slot;
}

void FileList::ShowNothing() {
    Revise();
    _shown.clear();
    _isShown.assign(_records.size(), false);
    _shownCount = 0;
}

bool FileList::Remove(const std::string& address) {
    // Taking the address out of the index lets the same address be added again later, in a new
    // slot.
    const auto entry = _slots.extract(address);
    if (!entry) return false;
    _records[entry.mapped()] = nullptr;
    Revise();
    // The shown sequence is now longer than the count, which tells ShownSlots that a sweep is due.
    if (_isShown[entry.mapped()]) --_shownCount;
    return true;
}

void FileList::Arrange(const ListOrder& order) {
    auto groups = HelperScript::SplitDirectoryAndVideoFile(_records);
    ShowNothing();
    for (RecordList* group :
         {&groups.folders, &groups.drives, &groups.specialFolders, &groups.videos, &groups.pictures}) {
        // A group holds one kind of record, so its first one answers for all, both for the filter
        // and for whether there are sizes.
        if (group->empty() || !order.Admits(*group->front())) continue;
        Sort(*group, order.sortType, group->front()->Is<MediaFileInfo>());
        if (order.direction == FileSortDirection::Descending) std::ranges::reverse(*group);
        for (const RecordPtr& record : *group) ShowLast(*record);
    }
}

void FileList::ShowInOrder(const BaseFileInfo& record, const ListOrder& order) {
    const int group = GroupOf(record);
    const auto compare = ComparisonOf(order.sortType, record.Is<MediaFileInfo>());
    const bool isDescending = order.direction == FileSortDirection::Descending;
    const auto comesBefore = [&](Slot slot) {
        const BaseFileInfo& shown = *_records[slot];
        if (const int other = GroupOf(shown); other != group) return other < group;
        if (!compare) return true;
        const int sign = compare(shown, record);
        // Equal records count as coming before, so the new one goes behind them. Take shown sizes
        // 9, 7, 7, 3 in descending order and a new 7, with a comparison that puts the smaller
        // first: the signs are positive, 0, 0 and negative, so the record goes in at index 3.
        return isDescending ? sign >= 0 : sign <= 0;
    };
    // The sweep has to come first, because comesBefore dereferences the record of each slot it
    // meets, and a removed one is null.
    const std::deque<Slot>& shown = ShownSlots();
    const auto at = std::ranges::partition_point(shown, comesBefore);
    const auto index = at - shown.begin();
    _shown.insert(_shown.begin() + index, MarkShown(record));
}

void FileList::Show(const RecordList& records) {
    // Clears the marks and the count first, so records that were already shown can be marked
    // again.
    ShowNothing();
    for (const RecordPtr& record : records) ShowLast(*record);
}

RecordPtr FileList::Find(const std::string& address) const {
    const auto entry = _slots.find(address);
    return entry == _slots.end() ? nullptr : _records[entry->second];
}

RecordList FileList::All() const {
    RecordList records = _records;
    // Removed records have left null slots behind, which callers must not receive.
    std::erase(records, nullptr);
    return records;
}

RecordList FileList::Shown() const {
    RecordList records;
    records.reserve(ShownSlots().size());
    for (const Slot slot : ShownSlots()) records.push_back(_records[slot]);
    return records;
}

const std::deque<FileList::Slot>& FileList::ShownSlots() const {
    // The two sizes differ exactly when removed records are still in the sequence: with 5 shown
    // and 2 of them removed, the count is 3 and the sequence has 5. One pass then drops both, and
    // later reads cost nothing until the next removal.
    if (std::ssize(_shown) != _shownCount) std::erase_if(_shown, [&](Slot slot) { return !_records[slot]; });
    return _shown;
}

}  // namespace RidizuZO
