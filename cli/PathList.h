#pragma once

#include <functional>
#include <string>

namespace varnolet::cli {

/// Reads the paths of a --files-from list from an open descriptor, passing
/// each to `add` in order. Lines end in LF, a CR before it is dropped, and
/// blank lines are skipped; with `nullSeparated` every NUL-ended name is taken
/// exactly, only empty ones skipped. False, errno set, when a read fails.
bool ReadPathList(int fd, bool nullSeparated, const std::function<void(std::string&&)>& add);

} // namespace varnolet::cli
