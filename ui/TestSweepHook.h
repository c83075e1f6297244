#pragma once

namespace varnolet::ui {

class CSweepDialog;

/// Test hook for smoke tests that run the real program where they cannot send
/// it input (a headless Wayland compositor, say); it does nothing unless the
/// environment asks for it. With VARNOLET_TEST_SWEEP=FILE, once the compositor
/// has put `dialog` on screen, the window adds FILE through its Add File
/// command, sweeps the list into the output folder its fields hold, and closes
/// through OK, saving its settings. No message box or file dialog shows: every
/// question is answered Yes and every other box OK. Standard error gets one
/// "varnolet: test sweep:" line when the window shows, naming the window
/// system, and one for each box, with its details.
void StartTestSweepIfAsked(CSweepDialog& dialog);

} // namespace varnolet::ui
