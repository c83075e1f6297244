/*
 * Installs a platform beep hook on construction that appends each beep type to m_beeps, and clears
 * the hook on destruction. The lambda captures this, so it must not outlive the recorder.
 */
#include "tests/support/BeepRecorder.h"

namespace varnolet::test {

BeepRecorder::BeepRecorder() {
    platform::SetBeepHook([this](platform::BeepType type) { m_beeps.push_back(type); });
}

BeepRecorder::~BeepRecorder() {
    platform::SetBeepHook({});
}

} // namespace varnolet::test
