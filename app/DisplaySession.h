#pragma once

#include <string>

namespace varnolet::app {

/// The environment variables that decide whether Qt can put a window anywhere.
struct DisplayEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string waylandSocket;  // WAYLAND_SOCKET
    std::string qpaPlatform;    // QT_QPA_PLATFORM

    static DisplayEnvironment FromProcess();
};

/// False when every platform Qt would try needs a display server that the
/// environment does not name: X without DISPLAY, Wayland without its display or
/// socket. Platforms that need no session (offscreen, vnc, a framebuffer) count
/// as usable; whether they then start is Qt's to tell.
bool CanShowWindow(const DisplayEnvironment& environment);

/// What the window mode prints on standard error when it cannot show a window.
const char* NoDisplayMessage();

} // namespace varnolet::app
