#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/FileDescriptor.h"

namespace varnolet::convert {

/// A name of lower-case letters, a dot and lower-case letters; a length of 0
/// means 8 for the name and 3 for the extension. The generator is seeded from
/// the clock on the first call in the process.
std::string RandomName(std::uint8_t nName, std::uint8_t nExtension);

/// Seeds the name generator as the first call would, but with a known value, so
/// that a test knows the names that follow.
void SeedRandomNames(unsigned seed);

/// The folder for temporary files, ending with '/'.
std::string GetTempFolder();

/// A private file for a copy of the user's text: owner-only and without a name,
/// so that nothing of it outlives the process, whatever ends it. An unnamed
/// file of the temporary folder's file system; where that has none, a file made
/// exclusively under a random name there and unlinked before any text arrives.
/// On the cleanup handlers' list until ReleasePrivateCopy. Closed on failure.
base::UniqueFd CreatePrivateCopy();

/// Zeroes a private copy, takes it off the handlers' list and closes it. True
/// when it was zeroed and closed without error.
bool ReleasePrivateCopy(base::UniqueFd& copy);

/// Copies everything from one open descriptor to another; false on any error.
/// `copied`, when given, receives the number of bytes copied. With `size`, the
/// source is a regular file that size (as its fstat just said), which spares
/// asking again and the call that would find its end.
bool CopyDescriptor(int source, int destination, std::uint64_t* copied = nullptr,
                    std::optional<std::uint64_t> size = std::nullopt);

/// Overwrites the whole of an open file with zero bytes, in place; false on any error.
bool ZeroOpenFile(int fd);
/// Overwrites the first `size` bytes of an open file with zero bytes, in place,
/// leaving its offset alone; false on any error.
bool ZeroOpenFile(int fd, std::uint64_t size);

} // namespace varnolet::convert
