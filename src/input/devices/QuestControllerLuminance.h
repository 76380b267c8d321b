#pragma once

#include <memory>

#include "foundation/Prelude.h"
#include "platform/scene/Component.h"

namespace platform {
class Material;
}

namespace RidizuZO {

/// Lights the controllers to suit the surroundings, so that they do not glare in a dark cinema.
class QuestControllerLuminance final : public Component {
public:
    /// The material that both controllers share.
    explicit QuestControllerLuminance(std::shared_ptr<Material> material) : _material(std::move(material)) {}

private:
    void Awake() override;
    void ChangeControllerLuminace(bool isHomeInterface);

    std::shared_ptr<Material> _material;
};

}  // namespace RidizuZO
