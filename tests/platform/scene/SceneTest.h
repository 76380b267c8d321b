#pragma once

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/scene/Scene.h"

namespace platform {

/// An empty scene on a driven clock, with a diary that its components write in.
class SceneTest : public testing::Test {
protected:
    static constexpr double FrameSeconds = 0.1;

    /// Notes each of its hooks as "name.Hook", and then does what the test asked for in that hook.
    class Probe final : public Component {
    public:
        explicit Probe(std::vector<std::string>& diary) : _diary(diary) {}

        std::map<std::string, Action> in;

    private:
        void Awake() override { Note("Awake"); }
        void OnEnable() override { Note("OnEnable"); }
        void Start() override { Note("Start"); }
        void Update() override { Note("Update"); }
        void OnDisable() override { Note("OnDisable"); }
        void OnDestroy() override { Note("OnDestroy"); }

        void Note(const std::string& hook) {
            _diary.push_back(Object().Name() + "." + hook);
            if (in.contains(hook)) in[hook]();
        }

        std::vector<std::string>& _diary;
    };

    SceneTest() {
        Clock::Drive();
        console::SetSink([this](console::Severity severity, std::string_view text) {
            if (severity == console::Severity::Error) errors.emplace_back(text);
        });
    }
    ~SceneTest() override { console::SetSink({}); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Clock::Advance(FrameSeconds);
            scene.Update();
            scene.EndFrame();
        }
    }

    Probe& AddProbe(SceneObject& object) { return object.Add<Probe>(diary); }
    Probe& AddProbe(const std::string& name) { return AddProbe(SceneObject::Create(name)); }
    std::vector<std::string> TakeDiary() { return std::exchange(diary, {}); }

    std::vector<std::string> diary;
    std::vector<std::string> errors;
    Scene scene;
};

}  // namespace platform
