#pragma once

#include <string>
#include <string_view>

namespace varnolet::cli {

/// Appends `bytes` as a JSON string, quotes included. Well-formed UTF-8 is
/// written as it is; every other byte as the escape \udcXX (U+DC80 plus the
/// byte), so a reader that maps those code points back to bytes gets the exact
/// bytes again. Quotes, backslashes and control characters are escaped.
void AppendJsonString(std::string& out, std::string_view bytes);

} // namespace varnolet::cli
