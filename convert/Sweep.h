#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace varnolet::convert {

/// Where a template receives the converted text: matched exactly, letter case included.
inline constexpr std::string_view kPlaceholder = "$Varnolet$";

/// How a row's bytes are read. Latin1 takes every byte as the character of
/// that value; Utf8 decodes well-formed UTF-8 sequences to code points (any
/// other byte still as in Latin1); Auto picks Utf8 for a file that is
/// well-formed UTF-8 throughout and holds a multi-byte sequence or starts
/// with a byte-order mark, Latin1 for any other.
enum class Encoding { Latin1, Utf8, Auto };

/// The three option boxes as the sweep uses them, and the reading of the text.
struct SweepOptions {
    bool spaces = false;  ///< spaces become &nbsp;
    bool numeric = false; ///< numeric character references instead of names
    bool pre = false;     ///< keep line ends and wrap the text in <pre>
    Encoding encoding = Encoding::Auto;
};

/// What became of a row: swept into a page, failed, left alone because its
/// page is already up to date, or never begun because the sweep was stopped.
enum class RowStatus : std::uint8_t { Undone, Swept, Failed, Skipped };

/// What became of one row, as told to whoever follows the sweep.
struct RowReport {
    RowStatus status = RowStatus::Failed;
    std::string output;       ///< the page's path; empty when no page was made
    std::string reason;       ///< why the row is not swept, in words; empty when it is
    bool decodedUtf8 = false; ///< the text was read as UTF-8, not byte by byte

    bool Swept() const { return status == RowStatus::Swept; }
};

struct SweepResult {
    int failures = 0; ///< rows that did not give a complete page, undone ones included
    int swept = 0;    ///< rows that did
    int undone = 0;   ///< rows never begun because the sweep was cancelled
    int skipped = 0;  ///< rows whose page was already up to date
};

/// The text cut at every occurrence of `placeholder`, searched left to right
/// without overlaps: one more piece than occurrences. An empty placeholder is
/// never found.
std::vector<std::string_view> SplitAtPlaceholders(std::string_view text,
                                                  std::string_view placeholder);

/// Replaces every occurrence of `placeholder` in `text` by `replacement`. The
/// search resumes after each insertion, so a placeholder inside the
/// replacement stays as it is. An empty placeholder changes nothing.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement);

/// True when the template field names a template: not empty, and not "-none"
/// in any letter case with or without blanks around it.
bool UsesTemplate(std::string_view templateText);

/// Makes the output field's text canonical (our separator, a trailing one)
/// and tells whether it names an existing folder. False for an empty text.
bool NormalizeOutputFolder(std::string& folder);

/// False when a template is asked for and the text, as typed, is not an
/// existing regular file.
bool CheckTemplate(const std::string& templateText);

/// One step of a sweep as its follower sees it: a row begins (no report yet)
/// or is done. Steps come one at a time, and rows are done in row order.
struct RowEvent {
    std::size_t row = 0;
    const RowReport* report = nullptr;
};
using RowProgress = std::function<void(const RowEvent&)>;

/// Converts every row, first to last, into `folder` (canonical, see
/// NormalizeOutputFolder) and puts each result into the template when
/// UsesTemplate(templateText). Each output is named after its input's file
/// name with ".html" (template) or ".txt", the extension repeated while the
/// name is taken; any entry counts as taken (a folder, a dangling link), so a
/// page is never written onto or through something already there. A row fails
/// when its file is missing or not a regular file, its page cannot be created
/// or written whole (nothing is left of it), or the template cannot be read
/// for it (the body is written alone); the sweep always goes on with the next
/// row, until `stop` is asked for.
SweepResult SweepFiles(const std::vector<std::string>& rows, const std::string& folder,
                       const std::string& templateText, const SweepOptions& options,
                       const RowProgress& progress = {}, std::stop_token stop = {});

} // namespace varnolet::convert
