#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>

namespace RidizuZO {

/// The addresses that some work is under way for, so that none is worked on twice at once. Any thread.
class AddressSet {
public:
    /// False when the address is there already, or when `limit` others are.
    [[nodiscard]] bool TryAdd(const std::string& address, std::size_t limit = SIZE_MAX) {
        const std::scoped_lock guard(_lock);
        return _addresses.size() < limit && _addresses.insert(address).second;
    }

    /// False when it was not there.
    bool Remove(const std::string& address) {
        const std::scoped_lock guard(_lock);
        return _addresses.erase(address) > 0;
    }

private:
    std::mutex _lock;
    std::unordered_set<std::string> _addresses;
};

}  // namespace RidizuZO
