#pragma once

#include <filesystem>

namespace RidizuZO {

class SQLiteWrapper;

/// Moves the SMB logins that earlier versions kept in a text file into the device table, as servers that are offline.
/// A line that cannot be used is skipped. The file holds passwords that anyone can decode, so it is always deleted.
void ImportCredentialsFile(SQLiteWrapper& library, const std::filesystem::path& file);

}  // namespace RidizuZO
