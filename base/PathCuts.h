#pragma once

#include <string>
#include <string_view>

namespace varnolet::base {

/// The separator the program writes. Both '\\' and '/' are accepted when a
/// path is taken apart.
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "\\/";

/// The parts of a path, cut from its text alone: no file is asked.
std::string PathFileName(std::string_view path);
std::string PathFolder(std::string_view path);
std::string PathExtension(std::string_view path);
/// PathFileName and PathExtension as cuts of `path` itself, for callers that
/// keep the path and want no copy of the part.
std::string_view PathFileNameView(std::string_view path);
std::string_view PathExtensionView(std::string_view path);

} // namespace varnolet::base
