#pragma once

namespace varnolet::cli {

/// How varnolet-sweep ends, for scripts.
inline constexpr int kAllSwept = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kCannotStart = 2; ///< a usage error, or nothing could begin
inline constexpr int kInterrupted = 130;

} // namespace varnolet::cli
