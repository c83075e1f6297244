/*
 * Cuts a path's text into its file name, folder and extension, accepting both separators and
 * trimming whitespace from each part. The string forms copy the view forms.
 */
#include "base/PathCuts.h"

#include "base/StringUtils.h"

namespace varnolet::base {

std::string PathFileName(std::string_view path) {
    return std::string(PathFileNameView(path));
}

std::string_view PathFileNameView(std::string_view path) {
    const std::size_t last = path.find_last_of(kPathSeparators);
    return StrTrimmedView(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string PathFolder(std::string_view path) {
    const std::size_t last = path.find_last_of(kPathSeparators);
    // The folder keeps its trailing separator: "a/b.txt" gives "a/"; a path with no separator has
    // no folder.
    return last == std::string_view::npos ? std::string() : StrTrimmed(path.substr(0, last + 1));
}

std::string PathExtension(std::string_view path) {
    return std::string(PathExtensionView(path));
}

std::string_view PathExtensionView(std::string_view path) {
    const std::string_view name = PathFileNameView(path);
    const std::size_t dot = name.rfind('.');
    // With no dot, the result is the empty cut at the name's end, which still lies inside `path`;
    // "x.tar.gz" gives "gz".
    return dot == std::string_view::npos ? name.substr(name.size())
                                         : StrTrimmedView(name.substr(dot + 1));
}

} // namespace varnolet::base
