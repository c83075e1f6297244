#pragma once

// The file helpers of the single-file conversion that the program itself no
// longer calls, kept whole for what may rely on them: reserving a temporary
// path, copying and wiping by path, probing an output name.

#include <cstdint>
#include <optional>
#include <string>

#include "base/FileDescriptor.h"
#include "convert/PrivateCopy.h"

namespace varnolet::convert {

/// A temporary file created exclusively (owner-only, never through a link) under
/// a fresh random name; another name is tried while one is taken. Empty path on
/// failure.
struct TempFile {
    std::string path;
    base::UniqueFd fd;
};
TempFile CreateTempFile(std::uint8_t nName, std::uint8_t nExtension);

/// The path of a fresh, empty temporary file reserved as CreateTempFile does;
/// empty when none could be made.
std::string MakeTempFilePath(std::uint8_t nName, std::uint8_t nExtension);

/// Copies a regular file byte for byte. True when the copy was made, or was not
/// needed because both paths are textually the same file; false when the source
/// is missing, the destination exists and bOverwrite is false, or any open, read,
/// write or close fails.
bool CopyFileContents(const std::string& strSource, const std::string& strDestination,
                      bool bOverwrite);

/// Overwrites a regular file with zero bytes nPasses times and deletes it, a
/// read-only one too. True when no file remains at the path.
bool WipeFile(const std::string& path, std::uint16_t nPasses);

enum ProbeResult : int {
    PROBE_EXISTS = 0,
    PROBE_CREATABLE = 1,
    PROBE_NOT_CREATABLE = 2,
};

/// Whether a regular file is at the path, or one could be created there (it is
/// created and removed again to find out).
ProbeResult ProbeOutputFile(const std::string& path);

} // namespace varnolet::convert
