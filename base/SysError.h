#pragma once

#include <string>

#include "base/SystemCalls.h"

namespace varnolet::base {

/// A failed system call and the errno it failed with; a default value is
/// success. Carried up unchanged from the call that failed, so that what the
/// user reads at the edge is the cause, never an errno left over from a later
/// call that happened to clean up.
struct SysError {
    sys::Call call = sys::Call::Open;
    int code = 0;
    /// Words of our own for a fault no errno names (a FIFO where a file
    /// should be); they take the errno's place in Text.
    const char* words = nullptr;

    explicit operator bool() const { return code != 0; }
    /// The system's own words for the errno, or the fault's own.
    std::string Text() const;
};

/// A fault found by looking rather than by a failing call.
inline SysError Fault(sys::Call call, int code, const char* words = nullptr) {
    return {call, code, words};
}

/// The errno the last call left, as the failure of `call`.
SysError LastError(sys::Call call);

} // namespace varnolet::base
