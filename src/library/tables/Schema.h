#pragma once

#include <string>
#include <string_view>

#include "foundation/enums/LibraryEnums.h"

namespace RidizuZO {
class SQLiteWrapper;
}

/// The library's thirteen tables. There is no version number: a table's column names are its version.
namespace RidizuZO::schema {

std::string_view GetTableName(DataBaseTableType table);

/// The column that a selector stands for. `VRVideo` stands for none, so a statement made with it fails.
std::string GetColumnName(DBVideoTableColumn column);
std::string GetColumnName(DBPictureTableColumn column);
std::string GetColumnName(DBMediaTableColumn column);
std::string GetColumnName(DBDirectoryTableColumn column);

bool IsTableExist(SQLiteWrapper& library, DataBaseTableType table);

/// Makes the table when it is missing, and makes it anew, empty, when its stored form is another. Only the folder
/// table, which holds the user's pins and hidden marks, is never dropped. A failure to read the stored form throws,
/// and changes nothing.
void CheckTableIsExist(SQLiteWrapper& library, DataBaseTableType table);

}  // namespace RidizuZO::schema
