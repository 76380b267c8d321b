#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The persistent key-value store: one flat JSON object of numbers and texts. Any thread.
///
/// A change is in the file when its call returns, so it survives the process being killed. If the file cannot be
/// written the console says so, and the value lasts for this run. A key of another type reads as missing.
namespace platform::preferences {

/// Forgets all values and loads those of `file`. A damaged file is set aside, never overwritten. Until this is
/// called (`folders::Open` does), values live in memory only.
void Open(const std::filesystem::path& file);

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteAll();

}  // namespace platform::preferences
