#include "base/SysError.h"

#include <cerrno>
#include <cstring>

namespace varnolet::base {

std::string SysError::Text() const {
    return words ? words : std::strerror(code);
}

SysError LastError(sys::Call call) {
    // A failing call that left no errno must still read as a failure.
    return {call, errno != 0 ? errno : EIO};
}

} // namespace varnolet::base
