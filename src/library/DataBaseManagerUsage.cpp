// Search history, usage counters and tallies.

#include "library/DataBaseManager.h"

#include "library/sqlite/SQLiteWrapper.h"
#include "platform/core/Ticks.h"

namespace RidizuZO {
namespace {

using ConstValue::PictureTableName;
using ConstValue::VideoTableName;

// Zero stands for not favourited. A NULL would not be counted either, since the comparison is then
// not true.
constexpr std::string_view IsFavourite = "VideoFavaritedTime != 0";
constexpr std::string_view WasPlayed = "VideoPlayedTime != 0";
// Counts rows where the user's choice differs from a recognised type. UserSetType 3 with
// RcgTypeDefault 1 counts, whereas RcgTypeDefault 3 or -1 does not, nor does any row whose
// UserSetType is -1.
constexpr std::string_view WasCorrected = "UserSetType != -1 AND RcgTypeDefault NOT IN (-1, UserSetType)";

// Table and condition are pasted into the SQL text, so they must be constants such as those above
// and not input.
int64_t Count(SQLiteWrapper& library, std::string_view table, std::string_view condition) {
    return library.ReadValue<int64_t>(fmt::format("SELECT COUNT(*) FROM {} WHERE {}", table, condition));
}

}  // namespace

// OR REPLACE swaps out a row that clashes on a unique key instead of failing, and the time is
// written anew.
bool DataBaseManager::InsertSearchStr(std::string_view text) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "INSERT OR REPLACE INTO SearchHistoryTable (SearchContent, SearchTime) VALUES (?, ?)",
        {text, ticks::LocalNow()});
}

bool DataBaseManager::DeleteSearchStr(std::string_view text) {
    return _sqLiteWrapper->ExecuteNoResultQuery("DELETE FROM SearchHistoryTable WHERE SearchContent = ?", {text});
}

// Comparing a prefix through substr keeps % and _ in the typed text literal, which LIKE would not.
// NOCASE folds ASCII letters only, so "ab" finds "ABC". Empty text equals the empty prefix of
// every entry and so yields the latest searches.
std::vector<std::string> DataBaseManager::GetRelatedSearchHistory(std::string_view typed, int count) {
    return _sqLiteWrapper->ReadTexts(
        "SELECT SearchContent FROM SearchHistoryTable WHERE substr(SearchContent, 1, length(?1)) COLLATE NOCASE = ?1 "
        "ORDER BY SearchTime DESC LIMIT ?2",
        {typed, count});
}

std::map<std::string, std::string> DataBaseManager::GetAllUserStatMessage() {
    std::map<std::string, std::string> values;
    _sqLiteWrapper->Read("SELECT Type, Value FROM UserStatTable", {},
                         [&](const Row& row) { values.emplace(row.Get<std::string>(0), row.Get<std::string>(1)); });
    return values;
}

bool DataBaseManager::InsertOrReplaceUserStatMessage(std::string_view name, const SqlValue& value) {
    return _sqLiteWrapper->ExecuteNoResultQuery("INSERT OR REPLACE INTO UserStatTable (Type, Value) VALUES (?, ?)",
                                                {name, value});
}

// Without a conflict clause the statement fails for a name that is already present, so the
// existing value stays.
bool DataBaseManager::InsertUserStatMessage(std::string_view name, const SqlValue& value) {
    return _sqLiteWrapper->ExecuteNoResultQuery("INSERT INTO UserStatTable (Type, Value) VALUES (?, ?)", {name, value});
}

// Creates the counter or adds to it in one statement, with no separate read. A missing name starts
// at the increment, and a stored 5 with increment 2 becomes 7. ON CONFLICT relies on Type being
// unique.
bool DataBaseManager::AppendUserStatMessage(std::string_view name, int increment) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "INSERT INTO UserStatTable (Type, Value) VALUES (?1, ?2) ON CONFLICT (Type) DO UPDATE SET Value = Value + ?2",
        {name, increment});
}

int64_t DataBaseManager::GetFavoriteVideoNum() {
    return Count(*_sqLiteWrapper, VideoTableName, IsFavourite);
}

int64_t DataBaseManager::GetFavoritePictureNum() {
    return Count(*_sqLiteWrapper, PictureTableName, IsFavourite);
}

int64_t DataBaseManager::GetHistoryVideoNum() {
    return Count(*_sqLiteWrapper, VideoTableName, WasPlayed);
}

int64_t DataBaseManager::GetHistoryPictureNum() {
    return Count(*_sqLiteWrapper, PictureTableName, WasPlayed);
}

int64_t DataBaseManager::GetVideoPredictErrorsNum() {
    return Count(*_sqLiteWrapper, VideoTableName, WasCorrected);
}

int64_t DataBaseManager::GetPicturePredictErrorsNum() {
    return Count(*_sqLiteWrapper, PictureTableName, WasCorrected);
}

}  // namespace RidizuZO
