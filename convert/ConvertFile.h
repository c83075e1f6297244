#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/SysError.h"
#include "convert/Sweep.h"

namespace varnolet::convert {

class ScratchCopy;

/// Converts one text file into HTML-escaped text at strOutput, through a
/// private temporary copy that is wiped afterwards. The result takes the
/// output's name only once complete; with bOverwrite an earlier regular file
/// there that the caller could write to is replaced. False when the
/// conversion could not begin or any read or write failed; the earlier output
/// is then as it was.
bool ConvertFile(std::string strInput, std::string strOutput, bool bSpaces, bool bBreaks,
                 bool bNumeric, bool bOverwrite);

/// ConvertFile's three flags, and how the text is read (see Encoding and Utf8Escaper).
struct EncodeFlags {
    bool spaces = false;
    bool breaks = false;
    bool numeric = false;
    Encoding encoding = Encoding::Auto;
};

/// Where a sweep's page puts the converted text: between each two of the
/// page's own pieces (LF line ends; one more piece than places), each time
/// ended by a line end and, with `pre`, inside "<pre>\n" ... "</pre>". Without a
/// template the page is two empty pieces.
struct PageLayout {
    std::vector<std::string_view> pieces;
    bool pre = false;
};

/// Writes a page to an open output, in text mode: the text of `copy`, the
/// private copy of the input, escaped as ConvertFile does and laid into the page. The same bytes as
/// converting into the output, reading it back in text mode, laying it into the page and rewriting
/// it, in one pass. The copy is read from its start, by position, for every place. False when any
/// read or write fails. `decodedUtf8` tells whether the text was read as UTF-8; a page without a
/// place for the text reads none.
bool WritePage(const ScratchCopy& copy, int outputFd, const EncodeFlags& flags,
               const PageLayout& layout, bool& decodedUtf8);

/// Which earlier output a conversion may replace: none, or a regular file the
/// caller may write to (a link at the name is replaced, never followed).
enum class Replace { Never, Writable };

/// ConvertFile with all three flags false, the text read as `encoding` says,
/// writing the result inside one "<pre>" element in the same pass: "<pre>",
/// the escaped lines (the last one given a line end), "</pre>", all line ends
/// CR LF. The same bytes as wrapping the converted file afterwards, without
/// reading it back. An earlier output is replaced only when the caller may
/// write it. The failed call and its cause when it fails; the earlier output
/// is then as it was.
base::SysError ConvertFileToPre(const std::string& input, const std::string& output,
                                Encoding encoding);

} // namespace varnolet::convert
