#pragma once

#include "library/sqlite/SQLiteWrapper.h"
#include "platform/core/Ticks.h"

/// Rows of the device table, and the form in which they keep credentials.
namespace RidizuZO::rows {

/// Values of `Credential_Expired_Time`, in Unix seconds. Expired credentials serve until the next start.
inline constexpr int64_t NeverExpires = platform::ticks::ToUnixSeconds(platform::ticks::Max);
inline constexpr int64_t AlreadyExpired = platform::ticks::ToUnixSeconds(0);

OptionalText SealPassword(const OptionalText& password);

/// A password that an earlier version stored in the clear reads as it is. One whose key is lost reads as absent.
OptionalText UnsealPassword(const OptionalText& stored);

/// The servers that meet the condition, in table order. Rows of an unknown type are left out.
RecordList SelectDevices(SQLiteWrapper& library, std::string_view condition, const SqlValues& values);

}  // namespace RidizuZO::rows
