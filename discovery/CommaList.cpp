/*
 * Splits text at every comma into trimmed pieces and drops the empty ones.
 */
#include "discovery/CommaList.h"

#include "base/StringUtils.h"

namespace varnolet::discovery {

std::vector<std::string> SplitCommaList(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The <= lets the piece after the last comma be read; a trailing comma makes an empty piece
    // that is dropped, so "a, ,b," gives a and b.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            comma = text.size();
        }
        std::string piece = base::StrTrimmed(text.substr(start, comma - start));
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
        start = comma + 1;
    }
    return pieces;
}

} // namespace varnolet::discovery
