/*
 * Takes the first local file path out of dropped data in the text/uri-list format.
 * FirstDroppedPath fetches that format's bytes from the mime data. FirstLocalPathInUriList picks
 * the first line that is not a comment and accepts only a file URL whose host is empty or
 * localhost. It then percent-decodes the rest and refuses an empty result or one holding a NUL.
 * Only the first item counts: a good later item does not make up for a first one that fails.
 */
#include "platform/qt/UriList.h"
#include "base/HexDigit.h"
#include "base/StringUtils.h"

#include <QByteArray>
#include <QMimeData>

namespace varnolet::platform {
namespace {

constexpr std::string_view kUriListType = "text/uri-list";
constexpr std::string_view kFileScheme = "file://";

std::string PercentDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size means both hex digits lie inside the text; a '%' with fewer, or with
        // non-hex digits, stays literal: "%41" gives 'A', "%4" stays "%4".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = base::HexDigit(text[i + 1]);
            const int low = base::HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // At most 255; "%E9" gives the single byte 0xE9, which need not be valid UTF-8.
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

/// The first line that is neither empty nor a comment, without its line end.
std::string_view FirstItem(std::string_view list) {
    while (!list.empty()) {
        std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a line end empties the rest, so the loop ends after it.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.front() != '#') {
            return line;
        }
    }
    return {};
}

} // namespace

std::optional<std::string> FirstLocalPathInUriList(std::string_view uriList) {
    std::string_view item = FirstItem(uriList);
    if (!base::StrStartsWithNoCase(item, kFileScheme)) {
        return std::nullopt;
    }
    item.remove_prefix(kFileScheme.size());
    // file:///path has an empty host; file://localhost/path names this machine.
    const std::size_t slash = item.find('/');
    // With no slash after the host there is no path.
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = item.substr(0, slash);
    // The size test lets only the whole word localhost pass, in any case; "localhost.lan" is
    // refused.
    if (!host.empty() && !(host.size() == 9 && base::StrStartsWithNoCase(host, "localhost"))) {
        return std::nullopt;
    }
    std::string path = PercentDecoded(item.substr(slash));
    // A decoded NUL would cut the path short at the first system call.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> FirstDroppedPath(const QMimeData& data) {
    const QString type =
        QString::fromLatin1(kUriListType.data(), static_cast<qsizetype>(kUriListType.size()));
    if (!data.hasFormat(type)) {
        return std::nullopt;
    }
    const QByteArray list = data.data(type);
    return FirstLocalPathInUriList(
        std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

} // namespace varnolet::platform
