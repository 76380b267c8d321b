/*
 * Creates OpenGL objects and deletes them where that is possible. The destructor deletes at once
 * if its thread has a context; otherwise it puts the kind and name in a list that all threads
 * share. CollectOrphans, which needs a current context, empties that list.
 */
#include "platform/render/GlObject.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/GlContext.h"

namespace platform {
namespace {

using Kind = GlObject::Kind;

struct Orphanage {
    std::mutex lock;
    std::vector<std::pair<Kind, GLuint>> objects;  // Guarded by lock.
};

Orphanage& Orphans() {
    // It is never destroyed, since static objects come here when the process ends.
    static Orphanage* const orphans = std::make_unique<Orphanage>().release();
    return *orphans;
}

void Delete(Kind kind, GLuint name) {
    switch (kind) {
        case Kind::Texture: return glDeleteTextures(1, &name);
        case Kind::Buffer: return glDeleteBuffers(1, &name);
        case Kind::VertexArray: return glDeleteVertexArrays(1, &name);
        case Kind::Framebuffer: return glDeleteFramebuffers(1, &name);
        case Kind::Renderbuffer: return glDeleteRenderbuffers(1, &name);
        case Kind::Program: return glDeleteProgram(name);
        case Kind::VertexShader:
        case Kind::FragmentShader: return glDeleteShader(name);
    }
}

}  // namespace

GlObject::GlObject(Kind kind) : _kind(kind) {
    // Checked first, because the calls below need a current context.
    if (!GlContext::Current()) throw std::logic_error("This thread has no OpenGL context");
    switch (kind) {
        case Kind::Texture: glGenTextures(1, &_name); break;
        case Kind::Buffer: glGenBuffers(1, &_name); break;
        case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
        case Kind::Program: _name = glCreateProgram(); break;
        case Kind::VertexShader: _name = glCreateShader(GL_VERTEX_SHADER); break;
        case Kind::FragmentShader: _name = glCreateShader(GL_FRAGMENT_SHADER); break;
    }
}

GlObject::~GlObject() {
    // Default-made and moved-from objects hold 0, so they neither delete nor queue anything.
    if (!_name) return;
    if (GlContext::Current()) {
        Delete(_kind, _name);
    } else {
        std::scoped_lock lock(Orphans().lock);
        // Names are unique only within a kind, texture 3 and buffer 3 being different objects, so
        // the kind goes along.
        Orphans().objects.emplace_back(_kind, _name);
    }
}

void GlObject::CollectOrphans() {
    std::scoped_lock lock(Orphans().lock);
    // The exchange empties the list under the lock, so each name is deleted once; the list it
    // returns lives until the loop ends.
    for (const auto& [kind, name] : std::exchange(Orphans().objects, {})) Delete(kind, name);
}

}  // namespace platform
