#pragma once

namespace varnolet::convert {

/// The sweep's own words, the same in the window and in varnolet-sweep.
inline constexpr char kInvalidOutput[] = "Invalid output!";
inline constexpr char kInvalidTemplate[] = "Invalid template!";
inline constexpr char kSweepSomeFailed[] = "Job done, some files could not be swept.";
inline constexpr char kSweepAllDone[] = "Job done, all files were swept successfully.";

} // namespace varnolet::convert
