/*
 * Prunes stored records by looking for local files on the disk and by matching share addresses
 * against the saved servers. The servers are parsed once per call into pairs of host and user,
 * which the records of their protocol are then compared with.
 */
#include "browser/history/StoredEntries.h"

#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "media/records/LocalRecords.h"
#include "media/records/ShareRecords.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

struct Account {
    std::string host;
    std::string user;
};

std::vector<Account> ParseAccounts(const SavedServers& servers, const std::string& scheme) {
    std::vector<Account> accounts;
    for (const auto& [id, user] : servers) {
        if (const auto address = ShareAddress::Parse(scheme + id)) {
            accounts.push_back({address->host, user});
        } else {
            LogHelper::Error("Invalid URL format: {}", id);
        }
    }
    return accounts;
}

bool HasAccount(const BaseFileInfo& record, const std::vector<Account>& accounts) {
    const auto address = ShareAddress::Parse(record.PathOrUrl);
    if (!address) return false;
    const auto& login = address->credentials;
    // An address without a login, or an SMB one for the user anonymous, needs just a matching
    // host. Otherwise the user must match exactly, including case: an address for host NAS and
    // user Bob matches host nas with Bob, but not with bob.
    const bool suitsAnyUser = !login || (address->IsSmb() && login->user == "anonymous");
    return std::ranges::any_of(accounts, [&](const Account& account) {
        return strings::EqualsIgnoreCase(account.host, address->host) && (suitsAnyUser || account.user == login->user);
    });
}

}  // namespace

void DropUnreachable(RecordList& records, const SavedServers& smb, const SavedServers& webDav) {
    const auto smbAccounts = ParseAccounts(smb, "smb://");
    const auto webDavAccounts = ParseAccounts(webDav, "");
    std::erase_if(records, [&](const RecordPtr& record) {
        if (record->Is<LocalVideoFileInfo>() || record->Is<LocalPictureFileInfo>()) {
            return !files::IsFile(record->PathOrUrl);
        }
        if (record->Is<SMBVideoFileInfo>() || record->Is<SMBPictureFileInfo>())
            return !HasAccount(*record, smbAccounts);
        if (record->Is<WebDavVideoFileInfo>() || record->Is<WebDavPictureFileInfo>()) {
            return !HasAccount(*record, webDavAccounts);
        }
        // Records of any other kind stay, since nothing here can judge them.
        return false;
    });
}

}  // namespace RidizuZO
