/*
 * Decides from environment variables alone whether Qt could show a window; no display connection
 * is ever opened. FromProcess reads the four variables. CanShowWindow walks the
 * semicolon-separated QT_QPA_PLATFORM list and asks PlatformUsable of each non-blank entry whether
 * the display server it needs is named. When no entry is named, it asks the same about X and
 * Wayland.
 */
#include "app/DisplaySession.h"

#include <cstdlib>
#include <string_view>

namespace varnolet::app {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, the same as one set to nothing, so both count as absent.
    return value ? value : "";
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // Example: " xcb " gives first 1 and last 3, so the length is 3 and the result is "xcb".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One entry of QT_QPA_PLATFORM: a plugin name, optionally followed by ":options".
bool PlatformUsable(std::string_view entry, const DisplayEnvironment& environment) {
    // Only the part before the first colon is the plugin name; with no colon, find gives npos and
    // substr keeps the whole entry.
    const std::string_view name = Trimmed(entry.substr(0, entry.find(':')));
    if (name == "xcb") {
        return !environment.display.empty();
    }
    // Any name that begins with "wayland", such as "wayland-egl", needs a Wayland display or
    // socket.
    if (name.starts_with("wayland")) {
        return !environment.waylandDisplay.empty() || !environment.waylandSocket.empty();
    }
    return true;
}

} // namespace

DisplayEnvironment DisplayEnvironment::FromProcess() {
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("WAYLAND_SOCKET"),
            Variable("QT_QPA_PLATFORM")};
}

bool CanShowWindow(const DisplayEnvironment& environment) {
    // Qt tries the entries of the list in turn; one that can work is enough.
    std::string_view platforms = environment.qpaPlatform;
    bool named = false;
    while (!platforms.empty()) {
        const auto end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        // With no further ';' the rest is emptied, so the loop ends after this entry.
        platforms = end == std::string_view::npos ? std::string_view{} : platforms.substr(end + 1);
        // Blank entries, as in "xcb;;" or a value of only spaces, are neither counted as named nor
        // tested.
        if (Trimmed(entry).empty()) {
            continue;
        }
        named = true;
        if (PlatformUsable(entry, environment)) {
            return true;
        }
    }
    // Unset, Qt picks X or Wayland by the session it finds.
    return !named && (PlatformUsable("xcb", environment) || PlatformUsable("wayland", environment));
}

const char* NoDisplayMessage() {
    return "varnolet: the window needs a graphical session (an X or Wayland display), and none "
           "was found.\n"
           "Without one, 'varnolet FILE' converts a single file and 'varnolet-sweep' sweeps many "
           "(see varnolet-sweep --help).\n";
}

} // namespace varnolet::app
