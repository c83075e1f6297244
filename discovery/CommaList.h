#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnolet::discovery {

/// The extension-list item that stands for names without an extension; it is
/// exempt from the invalid-character rule.
inline constexpr std::string_view kNoExtensionToken = "-?";

/// The pieces of a comma-separated list in order, each trimmed, empty ones dropped.
std::vector<std::string> SplitCommaList(std::string_view text);

} // namespace varnolet::discovery
