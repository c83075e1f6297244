#pragma once

#include <string>
#include <string_view>

#include "convert/Sweep.h"

namespace varnolet::platform {
struct PathStatus;
}

namespace varnolet::convert {

class Utf8Scan;

/// What every way of handling a row (a sweep, a dry run, a refresh) decides
/// the same way, in one place.

/// The extension of every page of a sweep: ".html" with a template, ".txt" without.
std::string_view PageExtension(const std::string& templateText);

/// A page's first name: the input's file name and the extension. While a
/// name is taken the next one is the same with the extension once more.
std::string FirstPageName(std::string_view input, std::string_view extension);

/// The part all of a row's possible page names share, letter case of A to Z
/// folded: the file name with every trailing repeat of `extension` taken off.
/// Two rows can only compete for a page name, on any file system, a
/// case-insensitive one included, when their keys are equal.
/// Every byte from 0x80 up counts as one and the same, as a folder that folds
/// the letters of a one-byte character set (vfat's iso8859-1) would see them.
std::string PageNameKey(std::string_view path, std::string_view extension);

/// A coarser key for rows among which a name may equal another page's 8.3
/// short name (a name with '~', such as "readme~1", meets the short name
/// README~1.TXT of "readme.md.txt" on vfat): the first six characters of the
/// key without dots and blanks, as a short name's stem takes them.
std::string ShortNameKey(std::string_view path, std::string_view extension);

/// True when a row's page may be taken for another page's short name.
bool MayMeetShortNames(std::string_view path);

/// The words for an input that cannot be opened for reading: a path that
/// exists but is no regular file says so, anything else is the system's own
/// text for `error`.
std::string InputFault(const std::string& input, int error);

/// The words for a page name the file system refused.
std::string NamingFault(int error);

/// Whether a text is decoded as UTF-8 or read byte by byte: Auto decodes a
/// text that is well-formed UTF-8 throughout and holds a multi-byte sequence
/// or starts with a byte-order mark.
bool ReadsAsUtf8(Encoding encoding, const Utf8Scan& scan);

/// ReadsAsUtf8 for the text of an open file, read from its offset: byte by
/// byte, nothing is read, and the reading stops at the first broken byte.
bool ReadsAsUtf8(Encoding encoding, int fd);

/// What a refresh does with a row's page, given what is at the page's name
/// (links not followed) and the input: a page as new as its input or newer is
/// left alone; a link, folder or anything else at the name is never replaced.
enum class Refresh { Write, Skip, Refuse };
Refresh RefreshOf(const platform::PathStatus& page, const platform::PathStatus& input);

/// The words for a page a refresh refuses to replace.
inline constexpr char kPageNotRegular[] = "cannot replace the page: it is not a regular file";

} // namespace varnolet::convert
