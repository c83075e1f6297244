#pragma once

namespace varnolet::cli {

/// How varnolet-sweep ends, for scripts.
inline constexpr int kExitSuccess = 0; ///< no row failed
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitCannotStart = 2; ///< a usage error, or nothing could begin
inline constexpr int kExitInterrupted = 130;

/// The name every line of ours on standard error begins with.
inline constexpr char kProgram[] = "varnolet-sweep";

} // namespace varnolet::cli
