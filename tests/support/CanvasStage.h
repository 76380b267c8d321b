#pragma once

#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/pointer/PointerDispatcher.h"
#include "platform/ui/pointer/Raycaster.h"
#include "support/Stage.h"

namespace test {

/// A stage with a canvas straight ahead, 500 of its units away, and a pointer that starts at the eye. Points are in
/// canvas units from its centre, so 2° is about 17 of them.
class CanvasStage : public testing::Test {
protected:
    using Vector2 = platform::Vector2;
    using FramePressState = platform::FramePressState;

    CanvasStage() {
        canvas.SetLocalPosition({0, 0, 5});
        canvas.SetLocalScale(0.01f);
        canvas.Add<platform::Canvas>();
        canvas.Add<platform::CanvasRaycaster>();
    }

    static platform::SceneObject& AddRect(platform::SceneObject& parent, std::string name, Vector2 size,
                                          Vector2 position = {}) {
        platform::RectTransform& rect = RectOf(parent.AddChild(std::move(name)));
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        return rect.Object();
    }

    /// A plain box that takes the pointer.
    static platform::Image& AddBox(platform::SceneObject& parent, std::string name, Vector2 size, Vector2 position = {},
                                   platform::Color color = platform::Color::White()) {
        auto& image = AddRect(parent, std::move(name), size, position).Add<platform::Image>(platform::BoxShape{});
        image.SetColor(color);
        image.SetRaycastTarget(true);
        return image;
    }

    platform::Vector3 World(Vector2 point) const { return canvas.TransformPoint({point, 0}); }
    platform::Ray RayTo(Vector2 point) const { return {{}, platform::Normalized(World(point))}; }
    platform::Color ColorAt(Vector2 point) { return stage.ColorAt(World(point)); }

    /// The name of what a ray to a point hits; empty for nothing.
    std::string HitAt(Vector2 point) const {
        const platform::PointerHit hit = platform::Raycaster::CastAll(RayTo(point));
        return hit.object ? hit.object->Name() : "";
    }

    /// Each of these is one frame.
    void Point(Vector2 point, FramePressState button = FramePressState::NotChanged, Vector2 scroll = {}) {
        pointer.Process({RayTo(point), button, scroll});
        stage.Step();
    }
    void Press(Vector2 point) { Point(point, FramePressState::Pressed); }
    void Release(Vector2 point) { Point(point, FramePressState::Released); }
    void Click(Vector2 point) { Point(point, FramePressState::PressedAndReleased); }

    Stage stage;
    platform::SceneObject& canvas = platform::SceneObject::Create("Canvas");
    platform::PointerDispatcher pointer;
};

}  // namespace test
