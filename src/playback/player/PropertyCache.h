#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/Clock.h"

namespace RidizuZO {

/// What the native player has last reported of the open file. A name that it has not reported reads as 0. Any thread.
class PropertyCache {
public:
    std::int64_t GetProperty(const std::string& name) const { return Read(_properties, name); }
    double GetPropertyOnDouble(const std::string& name) const { return Read(_propertiesOnDouble, name); }

    void SetProperty(const std::string& name, std::int64_t value) {
        const std::scoped_lock lock(_propertiesLock);
        _properties[name] = value;
        if (name == "pause") _latestTimePosUpdateTime = platform::Clock::Now();  // A pause that ends was no stall.
    }

    void SetPropertyOnDouble(const std::string& name, double value) {
        const std::scoped_lock lock(_propertiesLock);
        _propertiesOnDouble[name] = value;
        if (name == "time-pos") _latestTimePosUpdateTime = platform::Clock::Now();
    }

    double SecondsWithoutProgress() const {
        const std::scoped_lock lock(_propertiesLock);
        return platform::Clock::Now() - _latestTimePosUpdateTime;
    }

    std::string SubtitleText() const {
        const std::scoped_lock lock(_propertiesLock);
        return _subtitleText;
    }

    void SetSubtitleText(std::string text) {
        const std::scoped_lock lock(_propertiesLock);
        _subtitleText = std::move(text);
    }

    void Clear() {
        const std::scoped_lock lock(_propertiesLock);
        _properties.clear();
        _propertiesOnDouble.clear();
    }

private:
    template <class Value>
    Value Read(const std::map<std::string, Value>& cache, const std::string& name) const {
        const std::scoped_lock lock(_propertiesLock);
        const auto found = cache.find(name);
        return found != cache.end() ? found->second : 0;
    }

    mutable std::mutex _propertiesLock;  // Guards everything below.
    std::map<std::string, std::int64_t> _properties;
    std::map<std::string, double> _propertiesOnDouble;
    std::string _subtitleText;
    double _latestTimePosUpdateTime = 0;  // When the position last moved, or a pause ended.
};

}  // namespace RidizuZO
