#include "convert/RowPlan.h"

#include <cerrno>
#include <cstring>

#include "base/FileDescriptor.h"
#include "base/PathCuts.h"
#include "base/StringUtils.h"
#include "convert/Utf8Scan.h"
#include "platform/FileSystem.h"

namespace varnolet::convert {

std::string_view PageExtension(const std::string& templateText) {
    return UsesTemplate(templateText) ? ".html" : ".txt";
}

std::string FirstPageName(std::string_view input, std::string_view extension) {
    std::string name(base::PathFileNameView(input));
    name.append(extension);
    return name;
}

std::string PageNameKey(std::string_view path, std::string_view extension) {
    std::string key = base::StrLower(base::PathFileNameView(path));
    const std::string folded = base::StrLower(extension);
    while (!folded.empty() && key.ends_with(folded)) {
        key.resize(key.size() - folded.size());
    }
    for (char& c : key) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '\x80';
        }
    }
    return key;
}

std::string ShortNameKey(std::string_view path, std::string_view extension) {
    constexpr std::size_t kStem = 6;
    constexpr std::string_view kReplaced = "+,;=[]"; // a short name has '_' for these
    std::string stem;
    for (char c : PageNameKey(path, extension)) {
        if (c == '.' || c == ' ') {
            continue;
        }
        if (c == '~' || stem.size() == kStem) {
            break;
        }
        stem += kReplaced.find(c) == std::string_view::npos ? c : '_';
    }
    return stem;
}

bool MayMeetShortNames(std::string_view path) {
    return base::PathFileNameView(path).find('~') != std::string_view::npos;
}

std::string InputFault(const std::string& input, int error) {
    const platform::PathKind kind = platform::QueryPath(input).kind;
    if (kind != platform::PathKind::Missing && kind != platform::PathKind::Regular) {
        return "not a regular file";
    }
    return std::strerror(error);
}

std::string NamingFault(int error) {
    if (error == ENAMETOOLONG) {
        return "cannot name the page: its name would pass the file system's length limit "
               "(varnolet-sweep --tree keeps each folder's pages apart)";
    }
    return std::string("cannot name the page: ") + std::strerror(error);
}

bool ReadsAsUtf8(Encoding encoding, const Utf8Scan& scan) {
    switch (encoding) {
    case Encoding::Latin1:
        return false;
    case Encoding::Utf8:
        return true;
    case Encoding::Auto:
        return scan.WellFormed() && (scan.HasMultiByte() || scan.StartsWithByteOrderMark());
    }
    return false;
}

bool ReadsAsUtf8(Encoding encoding, int fd) {
    if (encoding != Encoding::Auto) {
        return encoding == Encoding::Utf8;
    }
    Utf8Scan scan;
    char buffer[1 << 16];
    for (ssize_t got; !scan.Broken() && (got = base::ReadSome(fd, buffer, sizeof buffer)) > 0;) {
        scan.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    return ReadsAsUtf8(encoding, scan);
}

Refresh RefreshOf(const platform::PathStatus& page, const platform::PathStatus& input) {
    if (!page.Exists()) {
        return Refresh::Write;
    }
    if (!page.IsRegular()) {
        return Refresh::Refuse;
    }
    return input.IsRegular() && page.modified >= input.modified ? Refresh::Skip : Refresh::Write;
}

} // namespace varnolet::convert
