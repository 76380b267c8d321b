#pragma once

/// Whether the next frame would look any different from the last one drawn, so that a window can leave an unchanged
/// frame undrawn. Whatever changes what a frame shows asks for a redraw: a transform, a renderer that comes or goes, a
/// material, a texture, a mesh, the view. A request is cheap, and one too many only costs a frame.
namespace platform::redraw {

/// Any thread.
void Request();

/// Main thread, once a frame: whether anything asked since the last call, which starts the count again.
bool Take();

/// Main thread: whether the frames that are drawn reach anyone's eyes. They do not while a window is minimised, or
/// while a headset's runtime has the app draw nothing; what only feeds a frame can then wait. Those headsets tell it as
/// they read their input.
void SetShown(bool isShown);
/// Any thread. True until a headset says otherwise.
bool IsShown();

/// Main thread: whether a film's frames reach the eyes only on a layer that the headset's runtime composes itself, so
/// that the eyes' own pictures do not change with them. A new frame then asks for no redraw.
void SetFilmOnRuntimeLayer(bool isOnLayer);

/// What the main thread's requests come from while a `Scope` of it lives.
enum class Cause {
    /// A new frame of a film, which counts only where the eyes' own pictures show it.
    FilmFrame,
    /// Drawing, which sets what it draws with: its requests are ignored.
    Drawing,
};

/// For `Scope`: whether the calling thread's requests come from this cause now.
void Mark(Cause cause, bool isActive);

/// Main thread. Marks the requests made on this thread while it lives as coming from its cause.
template <Cause cause>
class Scope {
public:
    Scope() { Mark(cause, true); }
    ~Scope() { Mark(cause, false); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
using FilmFrame = Scope<Cause::FilmFrame>;
using Drawing = Scope<Cause::Drawing>;

}  // namespace platform::redraw
