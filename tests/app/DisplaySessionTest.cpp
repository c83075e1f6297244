/*
 * Checks CanShowWindow against a table of four-string DisplayEnvironment values; going by the
 * rows, these hold an X display, a Wayland display, a handed-over Wayland socket and a platform
 * choice.
 */
#include "app/DisplaySession.h"

#include <gtest/gtest.h>

namespace varnolet::app {
namespace {

TEST(DisplaySession, DecidesWhetherAWindowCanOpen) {
    // The platform choice is a semicolon list with blanks trimmed. offscreen and linuxfb need no
    // display, with or without options after a colon. xcb needs the first field, and wayland or
    // wayland-egl a Wayland one. One workable entry is enough, and a list of only blanks counts as
    // unset.
    struct Case {
        const char* name;
        DisplayEnvironment environment;
        bool canShow;
    } cases[] = {
        {"nothing set", {}, false},
        {"X display", {":0", "", "", ""}, true},
        {"Wayland display", {"", "wayland-0", "", ""}, true},
        {"Wayland socket handed over", {"", "", "5", ""}, true},
        {"offscreen needs no session", {"", "", "", "offscreen"}, true},
        {"offscreen with options", {"", "", "", " offscreen:fontengine=freetype "}, true},
        {"framebuffer needs no session", {"", "", "", "linuxfb"}, true},
        {"X asked for, none there", {"", "wayland-0", "", "xcb"}, false},
        {"Wayland asked for, none there", {":0", "", "", "wayland"}, false},
        {"wayland-egl asked for, none there", {":0", "", "", "wayland-egl"}, false},
        {"second of a list works", {":0", "", "", "wayland;xcb"}, true},
        {"no entry of a list works", {"", "", "", "wayland;xcb"}, false},
        {"blank variable is unset", {"", "", "", " ; "}, false},
        {"blank variable with display", {":1", "", "", " "}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanShowWindow(c.environment), c.canShow);
    }
}

} // namespace
} // namespace varnolet::app
