/*
 * Plays mouse and keyboard input into one X display through XTest, paints test pictures on its
 * root window and reads its cursor. Between construction and destruction every call holds the same
 * lock from start to end, so threads can share the one connection. If the display did not open,
 * the calls do nothing, and `Cursor` returns false. Input calls end with `XFlush`, which sends the
 * events at once; painting ends with `XSync`, which waits until the server has drawn.
 */
#include <unordered_map>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include "Peer.h"

namespace pcpeer {
namespace {

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

/// The Windows virtual keys that the headset's PC keyboard sends, as X keysyms.
KeySym KeysymOf(int vk) {
    // Lower-case keysyms, as Shift arrives as a key of its own: 0x43 gives `XK_a` + 2, which is c.
    if (vk >= 0x41 && vk <= 0x5A) return XK_a + (vk - 0x41);
    if (vk >= 0x30 && vk <= 0x39) return XK_0 + (vk - 0x30);
    if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x7B) return XK_F1 + (vk - 0x70);
    // The codes without a side, 0x10 to 0x12, become the left-hand keys. The punctuation follows
    // the US layout.
    static const std::unordered_map<int, KeySym> Others{
        {0x08, XK_BackSpace},   {0x09, XK_Tab},       {0x0D, XK_Return},       {0x10, XK_Shift_L},
        {0x11, XK_Control_L},   {0x12, XK_Alt_L},     {0x14, XK_Caps_Lock},    {0x1B, XK_Escape},
        {0x20, XK_space},       {0x21, XK_Prior},     {0x22, XK_Next},         {0x23, XK_End},
        {0x24, XK_Home},        {0x25, XK_Left},      {0x26, XK_Up},           {0x27, XK_Right},
        {0x28, XK_Down},        {0x2D, XK_Insert},    {0x2E, XK_Delete},       {0x5B, XK_Super_L},
        {0x5C, XK_Super_R},     {0x90, XK_Num_Lock},  {0x91, XK_Scroll_Lock},  {0xA0, XK_Shift_L},
        {0xA1, XK_Shift_R},     {0xA2, XK_Control_L}, {0xA3, XK_Control_R},    {0xA4, XK_Alt_L},
        {0xA5, XK_Alt_R},       {0xBA, XK_semicolon}, {0xBB, XK_equal},        {0xBC, XK_comma},
        {0xBD, XK_minus},       {0xBE, XK_period},    {0xBF, XK_slash},        {0xC0, XK_grave},
        {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},
    };
    const auto found = Others.find(vk);
    return found == Others.end() ? NoSymbol : found->second;
}

}  // namespace

Injector::Injector(const std::string& display) : _display(XOpenDisplay(display.c_str())) {}

Injector::~Injector() {
    if (_display) XCloseDisplay(Dpy(_display));
}

void Injector::MoveTo(int x, int y) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    // Screen -1 is the one the pointer is on; `x` and `y` are absolute.
    XTestFakeMotionEvent(Dpy(_display), -1, x, y, CurrentTime);
    XFlush(Dpy(_display));
}

void Injector::Button(int button, bool down) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    // The number goes to X as it is, so callers use X's numbering, where 1 is the left button.
    XTestFakeButtonEvent(Dpy(_display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(Dpy(_display));
}

void Injector::Key(int windowsKey, bool down) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    const KeySym sym = KeysymOf(windowsKey);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(Dpy(_display), sym);
    // X has no key code 0: it means that the key is unknown or that the keyboard layout lacks it.
    if (!code) return;
    XTestFakeKeyEvent(Dpy(_display), code, down ? True : False, CurrentTime);
    XFlush(Dpy(_display));
}

// Brings Caps Lock (`which` 0) or Num Lock (1) to the wanted state; other values do nothing.
void Injector::Lock(int which, bool on) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    XkbStateRec state{};
    XkbGetState(Dpy(_display), XkbUseCoreKbd, &state);
    const unsigned mask = which == 0 ? LockMask : which == 1 ? Mod2Mask : 0;
    // The key toggles, so it is pressed only when the state differs; otherwise asking for "on"
    // twice would switch it off. Num Lock is taken to be on Mod2, as is customary.
    if (!mask || ((state.locked_mods & mask) != 0) == on) return;
    const KeyCode code = XKeysymToKeycode(Dpy(_display), which == 0 ? XK_Caps_Lock : XK_Num_Lock);
    XTestFakeKeyEvent(Dpy(_display), code, True, CurrentTime);
    XTestFakeKeyEvent(Dpy(_display), code, False, CurrentTime);
    XFlush(Dpy(_display));
}

void Injector::PaintQuarters(int width, int height) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    Display* x = Dpy(_display);
    const Window root = DefaultRootWindow(x);
    GC gc = XCreateGC(x, root, 0, nullptr);
    // Red top left, green top right, blue bottom left, white bottom right, for a display whose
    // pixels are 0xRRGGBB.
    const unsigned long colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int quarter = 0; quarter < 4; ++quarter) {
        XSetForeground(x, gc, colours[quarter]);
        // Sizes round up so that an odd side is covered to its edge: at width 1365 the right
        // quarters start at 682 and are 683 wide.
        XFillRectangle(x, root, gc, quarter % 2 ? width / 2 : 0, quarter / 2 ? height / 2 : 0,
                       static_cast<unsigned>(width - width / 2), static_cast<unsigned>(height - height / 2));
    }
    XFreeGC(x, gc);
    XSync(x, False);
}

void Injector::Sweep(int width, int height, int step) {
    std::lock_guard hold(_lock);
    if (!_display) return;
    Display* x = Dpy(_display);
    const Window root = DefaultRootWindow(x);
    GC gc = XCreateGC(x, root, 0, nullptr);
    constexpr int Band = 40;
    // Starts one band left of the screen, because the shift of up to 39 pixels below would
    // otherwise bare the left edge.
    for (int left = -Band; left < width; left += Band) {
        // The mask keeps a negative index in range: the first band at step 0 is -1 & 7 = 7.
        const int band = (left / Band + step) & 7;
        XSetForeground(x, gc,
                       static_cast<unsigned long>(((band * 37) & 0xFF) << 16 | ((band * 91) & 0xFF) << 8 |
                                                  ((step * 3 + band * 53) & 0xFF)));
        XFillRectangle(x, root, gc, left + step % Band, 0, Band, static_cast<unsigned>(height));
    }
    XFreeGC(x, gc);
    XSync(x, False);
}

bool Injector::Cursor(int& x, int& y, int& hotX, int& hotY, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    std::lock_guard hold(_lock);
    if (!_display) return false;
    XFixesCursorImage* image = XFixesGetCursorImage(Dpy(_display));
    if (!image) return false;
    x = image->x;
    y = image->y;
    hotX = image->xhot;
    hotY = image->yhot;
    width = image->width;
    height = image->height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        // Xlib uses an `unsigned long` for each pixel, often 64 bits wide, so the array cannot be
        // copied as 32-bit pixels.
        const auto argb = static_cast<std::uint32_t>(image->pixels[i]);  // Premultiplied ARGB in a long.
        const std::uint8_t alpha = argb >> 24;
        // Undoes the premultiplication: 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0
        // would divide by zero, so it gives 0.
        auto unmultiply = [alpha](std::uint32_t c) { return static_cast<std::uint8_t>(alpha ? c * 255 / alpha : 0); };
        rgba[i * 4 + 0] = unmultiply((argb >> 16) & 0xFF);
        rgba[i * 4 + 1] = unmultiply((argb >> 8) & 0xFF);
        rgba[i * 4 + 2] = unmultiply(argb & 0xFF);
        rgba[i * 4 + 3] = alpha;
    }
    // The pixels belong to the image, so it is freed only after the loop.
    XFree(image);
    return true;
}

}  // namespace pcpeer
