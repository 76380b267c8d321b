#pragma once

#include <cstdint>
#include <utility>

namespace platform {

/// Owns the name of one OpenGL object. Any thread may drop it: without a context, the next frame deletes it.
class GlObject {
public:
    enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program, VertexShader, FragmentShader };

    GlObject() = default;
    /// Throws std::logic_error on a thread without a context.
    explicit GlObject(Kind kind);
    GlObject(GlObject&& other) noexcept : _kind(other._kind), _name(std::exchange(other._name, 0)) {}
    GlObject& operator=(GlObject other) noexcept {
        std::swap(_kind, other._kind);
        std::swap(_name, other._name);
        return *this;
    }
    ~GlObject();

    uint32_t Name() const { return _name; }
    explicit operator bool() const { return _name != 0; }

    /// Deletes what other threads dropped.
    static void CollectOrphans();

private:
    Kind _kind = Kind::Texture;
    uint32_t _name = 0;
};

}  // namespace platform
