#pragma once

namespace varnolet::ui {

/// Runs the program's window until the user leaves it; returns the exit status.
int RunWindowMode(int argc, char** argv);

} // namespace varnolet::ui
