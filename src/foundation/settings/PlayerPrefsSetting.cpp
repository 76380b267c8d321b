/*
 * Holds the accessors that need more than a fixed key and default: keys built from a scene or
 * list, fallbacks worked out at run time, logged reads and counters. Paired getters and setters
 * build their key through the same helper or constant, which keeps them on the same entry. Where
 * the header declares only a Setter, the getter here reads through its Stored, passing the value
 * to use while nothing is stored.
 */
#include "foundation/settings/PlayerPrefsSetting.h"

#include "foundation/helpers/Device.h"
#include "foundation/settings/ListKeys.h"
#include "platform/core/Crypto.h"
#include "platform/core/Ticks.h"
#include "platform/headset/Headset.h"

namespace RidizuZO::PlayerPrefsSetting {
namespace {

constexpr std::string_view SharpenKey = "SharpenType";
constexpr std::string_view StartCountKey = "StartUpTime";
constexpr std::string_view InstallationKey = "PlayerAPIUUIDKey";

// The scene name is part of the key, so each scene keeps its own index: "Cinema" gives
// "CinemaPlaneVideoHeight".
std::string PlaneVideoHeightKey(std::string_view sceneName) {
    return fmt::format("{}PlaneVideoHeight", sceneName);
}

// Logs the value and passes it through, so a getter can report what it read within its return
// statement.
template <class T>
T Echo(std::string_view prefix, T value) {
    console::Info(fmt::format("PlayerPrefsSetting {}{}", prefix, value));
    return value;
}

}  // namespace

int GetPlaneVideoHeightIndexBySceneName(std::string_view sceneName) {
    return Int::Read(PlaneVideoHeightKey(sceneName), 0);
}

void SetPlaneVideoHeightIndexBySceneName(std::string_view sceneName, int index) {
    Int::Write(PlaneVideoHeightKey(sceneName), index);
}

// The header declares LayerSharpening without its enumerators, so the default None can be named
// only here.
LayerSharpening GetSharpenType() {
    return Name<LayerSharpening>::Read(SharpenKey, LayerSharpening::None);
}

void SetSharpenType(LayerSharpening sharpening) {
    Name<LayerSharpening>::Write(SharpenKey, sharpening);
}

ResolutionScale GetResolutionScale(ResolutionScale fallback) {
    return SetResolutionScale.Stored(fallback);
}

Language GetApplicationLanguage() {
    // A marker outside the real choices, which tells "nothing stored" from a stored language whose
    // number is 0. The system language is returned but not saved, so it is asked for again at each
    // call until a choice is stored.
    constexpr Language NotChosen{-1};
    const Language stored = SetApplicationLanguage.Stored(NotChosen);
    return stored == NotChosen ? HelperScript::SystemLanguage2Language() : stored;
}

Language GetKeyboardLanguage() {
    // Falls back in two steps: the keyboard's own choice, then the interface language, which may
    // itself come from the system.
    return SetKeyboardLanguage.Stored(GetApplicationLanguage());
}

FileListViewType GetFileListViewType(ScrollViewType list) {
    return Name<FileListViewType>::Read(HelperScript::ViewTypePlayerPrefsKey(list), {});
}

void SetFileListViewType(ScrollViewType list, FileListViewType view) {
    Name<FileListViewType>::Write(HelperScript::ViewTypePlayerPrefsKey(list), view);
}

FileSortType GetFileListSortType(ScrollViewType list) {
    return Name<FileSortType>::Read(HelperScript::SortTypePlayerPrefsKey(list), {});
}

void SetFileListSortType(ScrollViewType list, FileSortType sort) {
    Name<FileSortType>::Write(HelperScript::SortTypePlayerPrefsKey(list), sort);
}

FileSortDirection GetFileListSortDirection(ScrollViewType list) {
    return Name<FileSortDirection>::Read(HelperScript::SortDirectionPlayerPrefsKey(list), {});
}

void SetFileListSortDirection(ScrollViewType list, FileSortDirection direction) {
    Name<FileSortDirection>::Write(HelperScript::SortDirectionPlayerPrefsKey(list), direction);
}

FilterType GetFileFilterType(ScrollViewType list) {
    // Unlike the other list settings, whose default is the enum's zero value, the filter's default
    // depends on the list.
    return Name<FilterType>::Read(HelperScript::FilterTypePlayerPrefsKey(list),
                                  HelperScript::GetDefaultFilterType(list));
}

void SetFileFilterType(ScrollViewType list, FilterType filter) {
    Name<FilterType>::Write(HelperScript::FilterTypePlayerPrefsKey(list), filter);
}

std::string GetPlayerAPIUUID() {
    // Created only while the key is missing, then read back from the store, so later calls return
    // the same id.
    if (!preferences::HasKey(InstallationKey)) preferences::SetString(InstallationKey, crypto::NewUuid());
    return preferences::GetString(InstallationKey);
}

std::string GetStartUpDate() {
    // Reading does not store the date, so the result moves with the clock until SetStartUpDate is
    // called.
    return SetStartUpDate.Stored(ticks::Format(ticks::LocalNow()));
}

std::string GetNewFeaturesFlag() {
    return Echo("GetNewFeaturesFlag version:", SetNewFeaturesFlag.Stored({}));
}

int GetOldVersionScoreFlag() {
    return Echo("GetOldVersionScoreFlag :", SetOldVersionScoreFlag.Stored(1));
}

int GetStartUpTime() {
    return Echo("QuestPor GetStartUpTime startTime:", Int::Read(StartCountKey, 0));
}

int IncreaseStartUpTime() {
    // A missing count reads as 0, so the first start returns 1. With 4 stored, the getter logs 4,
    // then 5 is written and returned.
    const int count = GetStartUpTime() + 1;
    Int::Write(StartCountKey, count);
    return count;
}

void AddDurationTime() {
    // Takes the key from the getter, so reading and writing cannot drift apart.
    Int::Write(GetDurationTime.key, GetDurationTime() + 1);
}

}  // namespace RidizuZO::PlayerPrefsSetting
