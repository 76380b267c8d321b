#pragma once

#include <mutex>
#include <string>

#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "support/Files.h"

namespace RidizuZO {

/// Empty folders, an empty scene and a console that can be read.
class Foundation : public testing::Test {
protected:
    Foundation() {
        folders::Open({.storage = root.Path(), .data = root / "data"});
        console::SetSink([this](console::Severity severity, std::string_view text) {
            std::scoped_lock lock(_consoleLock);
            _console.append(text).append("\n");
            if (severity != console::Severity::Info) _terminal.append(text).append("\n");
        });
    }

    ~Foundation() override {
        managers.Destroy();
        console::SetSink({});
    }

    std::string Console() {
        std::scoped_lock lock(_consoleLock);
        return _console;
    }

    /// What a terminal shows unless it asks for everything.
    std::string Terminal() {
        std::scoped_lock lock(_consoleLock);
        return _terminal;
    }

    static std::string LogFile() { return test::ReadFile(LogHelper::LogPath()); }

    void Frame() {
        scene.Update();
        scene.EndFrame();
    }

    test::TempFolder root;
    Scene scene;
    SceneObject& managers = SceneObject::Create("Managers");

private:
    std::mutex _consoleLock;
    std::string _console;
    std::string _terminal;
};

}  // namespace RidizuZO
