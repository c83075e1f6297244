#include "discovery/CFileFinder.h"

#include <algorithm>
#include <stdexcept>

#include "discovery/PathUtils.h"
#include "base/StringUtils.h"
#include "discovery/CommaList.h"
#include "platform/DirectoryListing.h"

namespace varnolet {
namespace {

constexpr const char* kInvalidHandler = "Invalid function pointer(handler).";
constexpr const char* kInvalidDirectory = "Invalid directory.";
constexpr const char* kInvalidPattern = "The szPattern parameter contains invalid characters.";
constexpr const char* kInvalidQuery = "The szQuery parameter contains invalid characters.";

std::string_view TrimmedLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(szWhitespace);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimmedRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(szWhitespace);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool IsDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

bool IsFolderMode(FinderMode mode) {
    return mode == FM_FOLDERS_LOCAL || mode == FM_FOLDERS_RECURSIVE;
}

struct FolderEntry {
    std::size_t offset;
    std::size_t length;
    std::uint32_t attributes;
    bool isRegularFile;
    platform::FileIdentity identity; ///< of a folder, checked again when it is entered
};

// One folder's entries, read in a single pass and closed at once: the walk then
// holds one open folder at a time, so no depth runs out of file descriptors or
// of call stack, and the hits still come in the order the listing gave them.
struct FolderFrame {
    std::string path; // ends in the separator
    std::string names;
    std::vector<FolderEntry> entries;
    std::size_t next = 0;

    std::string_view Name(const FolderEntry& entry) const {
        return std::string_view(names).substr(entry.offset, entry.length);
    }
};

// Only the folder test reads the attribute word, and the read-only bit never
// changes its answer, so the walk spares the lstat that bit would cost.
FolderFrame ReadFolder(FolderFrame frame, platform::DirectoryListing& listing) {
    platform::DirectoryEntry entry;
    while (listing.Next(entry)) {
        frame.entries.push_back({frame.names.size(), entry.name.size(), entry.attributes,
                                 entry.isRegularFile, entry.folderIdentity});
        frame.names.append(entry.name);
    }
    return frame;
}

// The folder the search starts in is taken as named, links and all.
FolderFrame ReadStartFolder(std::string path) {
    platform::DirectoryListing listing(path, platform::AttributeDetail::WithoutReadOnly);
    return ReadFolder({std::move(path), {}, {}, 0}, listing);
}

// A subfolder is listed only when it is still the folder its parent listed:
// one swapped for a link meanwhile, here or higher up, is passed over, so the
// walk never leaves the tree it began in.
FolderFrame ReadSubfolder(std::string path, const platform::FileIdentity& identity) {
    platform::DirectoryListing listing(path, identity, platform::AttributeDetail::WithoutReadOnly);
    return ReadFolder({std::move(path), {}, {}, 0}, listing);
}

} // namespace

CFileFinder::CFileFinder(FinderHandler handler, const char* szDirectory, const char* szPattern,
                         const char* szQuery)
    : m_pfnHandler(handler) {
    Init(szDirectory, szPattern, szQuery);
}

CFileFinder::CFileFinder(FinderHitHandler handler, const char* szDirectory, const char* szPattern,
                         const char* szQuery)
    : m_pfnHitHandler(handler) {
    Init(szDirectory, szPattern, szQuery);
}

CFileFinder::~CFileFinder() = default;

void CFileFinder::Search(FinderMode mode) {
    m_nMode = mode;
    SearchFolder(m_strDirectory);
}

void CFileFinder::SetPattern(const char* szPattern) {
    m_vecPatterns = ParseList(szPattern, true);
}

void CFileFinder::SetQuery(const char* szQuery) {
    m_vecQueries = ParseList(szQuery, false);
}

// The handler is checked first: its fault is reported before any other.
void CFileFinder::Init(const char* szDirectory, const char* szPattern, const char* szQuery) {
    if (!m_pfnHandler && !m_pfnHitHandler) {
        throw std::invalid_argument(kInvalidHandler);
    }
    SetDirectory(szDirectory);
    m_vecPatterns = ParseList(szPattern, true);
    m_vecQueries = ParseList(szQuery, false);
}

void CFileFinder::Report(const std::string& hit, bool isRegularFile) const {
    if (m_pfnHitHandler) {
        m_pfnHitHandler(hit.c_str(), isRegularFile);
    } else {
        m_pfnHandler(hit.c_str());
    }
}

// A blank folder text is refused rather than read as the root: walking the
// whole file system by accident would hold the window for a long time.
void CFileFinder::SetDirectory(const char* szDirectory) {
    std::string directory = StrTrimmed(szDirectory ? szDirectory : "");
    if (directory.empty()) {
        throw std::invalid_argument(kInvalidDirectory);
    }
    const std::string keyword = StrLower(directory);
    if (keyword == "-win") {
        directory = GetWindowsFolder();
    } else if (keyword == "-sys") {
        directory = GetSystemFolder();
    } else if (keyword == "-root") {
        directory = GetRootFolder();
    }
    if (!PathNormalizeFolder(directory)) {
        throw std::invalid_argument(kInvalidDirectory);
    }
    m_strDirectory = std::move(directory);
}

std::vector<std::string> CFileFinder::ParseList(const char* text, bool isPattern) {
    std::vector<std::string> list;
    std::string whole = StrTrimmed(text ? text : "");
    StrMakeLower(whole);
    if (whole.empty() || whole == "-all") {
        return list;
    }
    for (std::string& item : SplitCommaList(whole)) {
        const bool exempt = isPattern && item == kNoExtensionToken;
        if (!exempt && item.find_first_of(szInvalidChars) != std::string::npos) {
            throw std::invalid_argument(isPattern ? kInvalidPattern : kInvalidQuery);
        }
        if (!Contains(list, item)) {
            list.push_back(std::move(item));
        }
    }
    return list;
}

// A real extension never matches the "-?" item, even one spelt "-?" itself:
// that item stands for names without an extension only.
bool CFileFinder::MatchesPattern(std::string_view name) const {
    if (m_vecPatterns.empty()) {
        return true;
    }
    std::string extension = PathExtension(name);
    if (extension.empty()) {
        return Contains(m_vecPatterns, kNoExtensionToken);
    }
    StrMakeLower(extension);
    return extension != kNoExtensionToken && Contains(m_vecPatterns, extension);
}

// A keyword and a name match when either holds the other. A file's extension
// and a leading dot are not part of the name compared.
bool CFileFinder::MatchesQuery(std::string_view name) const {
    if (m_vecQueries.empty()) {
        return true;
    }
    std::string_view text = TrimmedRight(TrimmedLeft(name));
    if (!IsFolderMode(m_nMode)) {
        const std::size_t dot = text.rfind('.');
        if (dot != std::string_view::npos && dot != 0) {
            text = TrimmedRight(text.substr(0, dot));
        }
    }
    if (!text.empty() && text.front() == '.') {
        text = TrimmedLeft(text.substr(1));
    }
    if (text.empty()) {
        return false;
    }
    const std::string lower = StrLower(text);
    return std::any_of(m_vecQueries.begin(), m_vecQueries.end(), [&](const std::string& item) {
        return item.size() <= lower.size() ? lower.find(item) != std::string::npos
                                           : item.find(lower) != std::string::npos;
    });
}

bool CFileFinder::MayList(const std::string& folder) const {
    return !m_folderHook || m_folderHook(folder);
}

// Depth first in pre-order, on a stack of our own rather than the call stack.
void CFileFinder::SearchFolder(const std::string& folder) {
    if (m_nMode > FM_FOLDERS_RECURSIVE) {
        return;
    }
    const bool folderMode = IsFolderMode(m_nMode);
    const bool entersFolders = m_nMode == FM_FILES_RECURSIVE || m_nMode == FM_FOLDERS_RECURSIVE;
    if (!MayList(folder)) {
        return;
    }
    std::vector<FolderFrame> stack;
    stack.push_back(ReadStartFolder(folder));
    std::string hit;
    while (!stack.empty()) {
        FolderFrame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const FolderEntry& entry = frame.entries[frame.next++];
        const std::string_view name = frame.Name(entry);
        if (IsFolderAttributes(entry.attributes)) {
            if (IsDotEntry(name) || m_nMode == FM_FILES_LOCAL) {
                continue;
            }
            hit.assign(frame.path).append(name) += kPathSeparator;
            if (folderMode && MatchesQuery(name)) {
                Report(hit, false);
            }
            if (entersFolders) {
                if (!MayList(hit)) {
                    return;
                }
                // frame and entry are not used past this point
                stack.push_back(ReadSubfolder(hit, entry.identity));
            }
        } else if (!folderMode && MatchesPattern(name) && MatchesQuery(name)) {
            hit.assign(frame.path).append(name);
            Report(hit, entry.isRegularFile);
        }
    }
}

} // namespace varnolet
