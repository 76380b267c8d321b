/*
 * Writes two blocks to the log on waking, one about the device and one from the packaged version
 * file, and copies two values of that file into HelperScript. Each block is a function whose whole
 * body is a try, so a standard exception ends that block with a warning, and a failed device
 * report still lets the version file be read.
 */
#include "telemetry/UserStatManager.h"

#include <stdexcept>

#include <pugixml.hpp>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "platform/core/FileIo.h"
#include "platform/headset/Headset.h"
#include "platform/render/GlContext.h"
#include "platform/system/Folders.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/text/Localization.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

/// As warnings, so that the default log level keeps the report; the terminal is told only when it asks for everything.
template <class Value>
void Report(std::string_view name, const Value& value) {
    LogHelper::WarningNote("{} : {}", name, value);
}

// The closing line is written only after every read has succeeded; a block cut short ends in the
// warning instead.
void LogSystemInfo() try {
    LogHelper::WarningNote("------------------------SystemInfo-----------------------");
    const SystemInfo system = SystemInfo::Read();
    Report("GetDeviceInfo()", HelperScript::GetDeviceInfo());
    Report("SystemInfo.deviceName", system.deviceName);
    Report("SystemInfo.deviceModel", system.deviceModel);
    Report("SystemInfo.deviceType", "Desktop");
    Report("SystemInfo.CurrentLanguage", localization::CurrentLanguageName());
    Report("SystemInfo.CurrentRegion", ZorvixEventTrackManager::CurrentRegion());
    Report("SystemInfo.VRSettings.loadedDeviceName", Headset::Current().Model());
    Report("SystemInfo.deviceUniqueIdentifier", system.uniqueIdentifier);
    Report("SystemInfo.operatingSystem", system.operatingSystem);
    Report("SystemInfo.processorType", system.processor);
    Report("SystemInfo.systemMemorySize", system.memoryMegabytes);
    Report("SystemInfo.graphicsDeviceName", GlContext::Current()->RendererName());
    LogHelper::WarningNote("-------------------------SystemInfo End-----------------------");
} catch (const std::exception& error) {
    LogHelper::Warning("System info Log Error : {}", error.what());
}

}  // namespace

void UserStatManager::ReadApplicationInfo(const std::string& xml) try {
    LogHelper::WarningNote("--------------------ApplicationInfo--------------------");
    pugi::xml_document document;
    // Empty or malformed text makes the result false, and the throw sends it to the same warning
    // as a missing element.
    if (const auto parsed = document.load_buffer(xml.data(), xml.size()); !parsed) {
        throw std::runtime_error(parsed.description());
    }
    // pugixml returns null nodes instead of failing, so a missing Config and a missing child both
    // reach the throw. An element that is there but empty gives an empty string.
    const auto read = [&](const char* name) -> std::string {
        const pugi::xml_node element = document.child("Config").child(name);
        if (!element) throw std::runtime_error(fmt::format("the version file has no {}", name));
        return element.text().get();
    };
    // Both values are stored before the first report, so a file without Version still leaves them
    // set. Without SVNVersion, the hash alone is set.
    HelperScript::expectedRimeSHA = read("RimeSHA256Hash");
    HelperScript::SVNVersion = read("SVNVersion");
    Report("Application.platform", read("Platform"));
    Report("Application.version", read("Version"));
    Report("Application.bundleVersion", read("BundleVersion"));
    Report("Application.svnVersion", HelperScript::SVNVersion);
    Report("Application.systemLanguage", HelperScript::SystemLanguage2Language());
    LogHelper::WarningNote("-------------------------ApplicationInfo End-----------------------");
} catch (const std::exception& error) {
    LogHelper::Warning("Application info Log Error : {}", error.what());
}

void UserStatManager::SingletonAwake() {
    LogSystemInfo();
    if (const auto xml = files::Read(folders::Assets() / "ZorvixVersion.xml")) ReadApplicationInfo(*xml);
}

}  // namespace RidizuZO
