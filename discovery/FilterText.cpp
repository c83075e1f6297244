/*
 * Cleans the text of comma-separated filter fields: pieces are split, optionally screened and
 * lower-cased, then sorted, stripped of repeats and rejoined; ReplaceChars swaps chosen bytes for
 * one character.
 */
#include "discovery/FilterText.h"

#include <algorithm>
#include <vector>

#include "base/StringUtils.h"
#include "discovery/CommaList.h"

namespace varnolet::discovery {
namespace {

/// Pieces between commas, trimmed, empty ones left out.
/// Sorted by byte value (std::string compares as unsigned bytes), repeats
/// removed, joined with ", ".
std::string JoinSortedUnique(std::vector<std::string> pieces) {
    std::sort(pieces.begin(), pieces.end());
    // std::unique merges only neighbouring repeats, so the sort before it is needed.
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    std::string joined;
    for (const std::string& piece : pieces) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += piece;
    }
    return joined;
}

} // namespace

std::string ReplaceChars(std::string_view text, char ch, std::string_view set) {
    std::string result(text);
    for (char& c : result) {
        // An empty set leaves the copy unchanged.
        if (set.find(c) != std::string_view::npos) {
            c = ch;
        }
    }
    return result;
}

std::string NormalizeKeywords(std::string_view text) {
    return JoinSortedUnique(SplitCommaList(text));
}

std::string NormalizeExtensions(std::string_view text) {
    std::vector<std::string> kept;
    for (std::string& piece : SplitCommaList(text)) {
        if (piece != kNoExtensionToken &&
            piece.find_first_of(base::szInvalidChars) != std::string::npos) {
            continue;
        }
        // Lower-casing before the join lets "TXT" and "txt" merge: " TXT, txt ,-?" gives "-?,
        // txt", since '-' sorts before 't'.
        base::StrMakeLower(piece);
        kept.push_back(std::move(piece));
    }
    return JoinSortedUnique(std::move(kept));
}

} // namespace varnolet::discovery
