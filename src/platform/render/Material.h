#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Maths.h"

namespace platform {

class Shader;
class Texture;

/// Values for a shader's uniforms, by name. Names that the shader lacks are kept and ignored.
///
/// A uniform without a value is zero, except that "_Color" and every texture are white and a tiling is the identity.
class PropertyBlock {
public:
    using Value = std::variant<float, Vector4, Color, Matrix4, std::vector<Vector4>, std::shared_ptr<Texture>>;

    /// For a float, an int or a bool.
    void SetFloat(std::string_view name, float value) { Assign(name, value); }
    /// For a vec2, a vec3 or a vec4.
    void SetVector(std::string_view name, Vector4 value) { Assign(name, value); }
    void SetVector(std::string_view name, Vector3 value) { Assign(name, Vector4(value, 0)); }
    void SetVector(std::string_view name, Vector2 value) { Assign(name, Vector4(value, 0, 0)); }
    /// For a vec3 or a vec4, which gets it as linear light.
    void SetColor(std::string_view name, Color value) { Assign(name, value); }
    void SetMatrix(std::string_view name, const Matrix4& value) { Assign(name, value); }
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { Assign(name, std::move(texture)); }

    /// The tiling of the texture NAME is the vec4 NAME_ST: scale in xy and offset in zw. Both may be negative.
    void SetTextureScale(std::string_view name, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 offset);

    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;

    const Value* Find(std::string_view name) const;

private:
    Value& Slot(std::string_view name);
    /// Asks for a redraw when the value is new.
    void Assign(std::string_view name, Value value);
    template <class T>
    T GetOr(std::string_view name, T fallback) const;
    Vector4 Tiling(std::string_view name) const;

    std::map<std::string, Value, std::less<>> _values;
};

/// Lower queues are drawn first. Any number will do: those from `Transparent` on are drawn from far to near.
namespace queue {
inline constexpr int Background = 1000;
inline constexpr int Opaque = 2000;
/// After the opaque things, so that only its visible pixels cost anything.
inline constexpr int Sky = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace queue

/// An eye's alpha says how much it hides of the passthrough and the layers below it: `Opaque` can cut a hole.
enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };

/// The front of a triangle is the side from which its corners run clockwise.
enum class CullMode { Back, Front, Off };

struct RenderState {
    int queue = queue::Opaque;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;

    /// Blended, two-sided, and hiding nothing that is drawn later.
    static constexpr RenderState Transparent(BlendMode blend = BlendMode::Alpha) {
        return {.queue = queue::Transparent, .blend = blend, .cull = CullMode::Off, .depthWrite = false};
    }
};

/// A shader with its properties and state. Renderers share one, so a change shows on all of them; copy it to part
/// ways. Making one needs no OpenGL: the shader is compiled when it is first drawn. Main thread only.
class Material : public PropertyBlock {
public:
    explicit Material(std::string shaderName, const RenderState& state = {})
        : state(state), _shaderName(std::move(shaderName)) {}

    static std::shared_ptr<Material> Create(std::string shaderName, const RenderState& state = {});

    /// "_Color" times the vertex colour times "_MainTex". It is blended when `color` is translucent.
    static std::shared_ptr<Material> Unlit(Color color = Color::White(), std::shared_ptr<Texture> texture = nullptr);

    /// The two colours times "_AmbientIntensity" (0.35) plus "_LightIntensity" (0.65) of a light that comes from
    /// "_LightDirection" (above, a little behind the viewer).
    static std::shared_ptr<Material> Lit(Color color = Color::White());

    /// Null when it does not compile, which is reported once.
    const Shader* GetShader() const;

    RenderState state;

private:
    std::string _shaderName;
    mutable std::shared_ptr<const Shader> _shader;
    mutable bool _triedShader = false;
};

}  // namespace platform
