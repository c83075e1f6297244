#include "platform/PathQueries.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/ProgramPath.h"

namespace varnolet::platform {
namespace {

bool IsSeparator(char c) {
    return base::kPathSeparators.find(c) != std::string_view::npos;
}

} // namespace

bool PathNormalizeFolder(std::string& path) {
    if (path.empty() || !IsSeparator(path.back())) {
        path += base::kPathSeparator;
    }
    std::replace(path.begin(), path.end(), '\\', base::kPathSeparator);
    return QueryPath(path).Exists();
}

bool PathFolderExists(std::string_view path) {
    std::string copy(path);
    return PathNormalizeFolder(copy);
}

bool PathIsRegularFile(const std::string& path) {
    return QueryPath(path).IsRegular();
}

// The real path of the executable does not depend on how the program was
// started; the first argument is the fallback when /proc cannot tell. A real
// path only ever separates with '/': a backslash in it belongs to a name.
std::string GetProgramFolder() {
    std::string path = RunningExecutablePath();
    std::size_t last = path.rfind('/');
    if (path.empty()) {
        path = ProgramArgumentZero();
        last = path.find_last_of(base::kPathSeparators);
    }
    if (last != std::string::npos) {
        path.resize(last);
    }
    return path;
}

} // namespace varnolet::platform
