/*
 * Keeps the program's first argument in a function-local static filled by RecordProgramArguments,
 * and reads the executable's path from /proc/self/exe.
 */
#include "platform/ProgramPath.h"

#include "base/SystemCalls.h"

#include <climits>
#include <unistd.h>

namespace varnolet::platform {
namespace {

std::string& ArgumentZero() {
    static std::string argumentZero;
    return argumentZero;
}

} // namespace

void RecordProgramArguments(int argc, char** argv) {
    // A missing or null argv[0] is recorded as an empty string.
    ArgumentZero() = argc > 0 && argv[0] ? argv[0] : "";
}

std::string ProgramArgumentZero() {
    return ArgumentZero();
}

std::string RunningExecutablePath() {
    return base::sys::ReadLink("/proc/self/exe");
}

} // namespace varnolet::platform
