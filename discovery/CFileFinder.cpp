#include "discovery/CFileFinder.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "discovery/PathUtils.h"
#include "base/StringUtils.h"
#include "discovery/CommaList.h"
#include "platform/DirectoryListing.h"

namespace varnolet::discovery {
namespace {

constexpr const char* kInvalidHandler = "Invalid function pointer(handler).";
constexpr const char* kInvalidDirectory = "Invalid directory.";
constexpr const char* kInvalidPattern = "The szPattern parameter contains invalid characters.";
constexpr const char* kInvalidQuery = "The szQuery parameter contains invalid characters.";

std::string_view TrimmedLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(base::szWhitespace);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimmedRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(base::szWhitespace);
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

// Folders deeper than this are closed once read, so that no depth runs out of
// file descriptors; their subfolders are then opened by path and checked.
constexpr std::size_t kOpenFolders = 64;

// One folder's entries, read in a single pass, so that the hits come in the
// order the listing gave them. The folder itself stays open while the walk is
// in it, up to kOpenFolders deep, for its subfolders to be opened from.
struct FolderFrame {
    std::string path; // ends in the separator
    std::string names;
    std::vector<FolderEntry> entries;
    std::size_t next = 0;
    std::unique_ptr<platform::DirectoryListing> listing; ///< none when closed

    std::string_view Name(const FolderEntry& entry) const {
        return std::string_view(names).substr(entry.offset, entry.length);
    }
};

// Only the folder test reads the attribute word, and the read-only bit never
// changes its answer, so the walk spares the lstat that bit would cost. A
// folder that will be closed keeps its subfolders' identities for the check.
FolderFrame ReadFolder(std::string path, std::unique_ptr<platform::DirectoryListing> listing,
                       std::size_t depth) {
    FolderFrame frame{std::move(path), {}, {}, 0, {}};
    const bool keepOpen = depth < kOpenFolders;
    if (!keepOpen) {
        listing->KeepFolderIdentities();
    }
    platform::DirectoryEntry entry;
    while (listing->Next(entry)) {
        frame.entries.push_back({frame.names.size(), entry.name.size(), entry.attributes,
                                 entry.isRegularFile, entry.folderIdentity});
        frame.names.append(entry.name);
    }
    if (keepOpen) {
        frame.listing = std::move(listing);
    }
    return frame;
}

// The folder the search starts in is taken as named, links and all.
FolderFrame ReadStartFolder(std::string path) {
    auto listing = std::make_unique<platform::DirectoryListing>(
        path, platform::AttributeDetail::WithoutReadOnly);
    return ReadFolder(std::move(path), std::move(listing), 0);
}

// A subfolder is opened relative to its open parent, never through a link;
// below an closed parent, it is listed only when it is still the folder the
// parent listed. Either way a folder swapped for a link meanwhile, here or
// higher up, is passed over, and the walk never leaves the tree it began in.
FolderFrame ReadSubfolder(const FolderFrame& parent, const FolderEntry& entry, std::string path,
                          std::size_t depth) {
    constexpr auto kDetail = platform::AttributeDetail::WithoutReadOnly;
    // A folder whose path no file operation could take is passed over, as
    // opening it by path would fail, however it is opened here.
    if (path.size() >= PATH_MAX) {
        return {std::move(path), {}, {}, 0, {}};
    }
    auto listing =
        parent.listing
            ? std::make_unique<platform::DirectoryListing>(*parent.listing,
                                                           std::string(parent.Name(entry)), kDetail)
            : std::make_unique<platform::DirectoryListing>(path, entry.identity, kDetail);
    return ReadFolder(std::move(path), std::move(listing), depth);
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
    std::string directory = base::StrTrimmed(szDirectory ? szDirectory : "");
    if (directory.empty()) {
        throw std::invalid_argument(kInvalidDirectory);
    }
    const std::string keyword = base::StrLower(directory);
    if (keyword == "-win") {
        directory = GetWindowsFolder();
    } else if (keyword == "-sys") {
        directory = GetSystemFolder();
    } else if (keyword == "-root") {
        directory = GetRootFolder();
    }
    if (!platform::PathNormalizeFolder(directory)) {
        throw std::invalid_argument(kInvalidDirectory);
    }
    m_strDirectory = std::move(directory);
}

std::vector<std::string> CFileFinder::ParseList(const char* text, bool isPattern) {
    std::vector<std::string> list;
    std::string whole = base::StrTrimmed(text ? text : "");
    base::StrMakeLower(whole);
    if (whole.empty() || whole == "-all") {
        return list;
    }
    for (std::string& item : SplitCommaList(whole)) {
        const bool exempt = isPattern && item == kNoExtensionToken;
        if (!exempt && item.find_first_of(base::szInvalidChars) != std::string::npos) {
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
    std::string extension = base::PathExtension(name);
    if (extension.empty()) {
        return Contains(m_vecPatterns, kNoExtensionToken);
    }
    base::StrMakeLower(extension);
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
    const std::string lower = base::StrLower(text);
    return std::any_of(m_vecQueries.begin(), m_vecQueries.end(), [&](const std::string& item) {
        return item.size() <= lower.size() ? lower.find(item) != std::string::npos
                                           : item.find(lower) != std::string::npos;
    });
}

bool CFileFinder::MayList(const std::string& folder) const {
    if (m_stop.stop_requested()) {
        return false;
    }
    if (m_folderHook) {
        m_folderHook(folder);
    }
    return !m_stop.stop_requested();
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
            hit.assign(frame.path).append(name) += base::kPathSeparator;
            if (folderMode && MatchesQuery(name)) {
                Report(hit, false);
            }
            if (entersFolders) {
                if (!MayList(hit)) {
                    return;
                }
                FolderFrame child = ReadSubfolder(frame, entry, hit, stack.size());
                stack.push_back(std::move(child)); // frame and entry are not used past this point
            }
        } else if (!folderMode && MatchesPattern(name) && MatchesQuery(name)) {
            hit.assign(frame.path).append(name);
            Report(hit, entry.isRegularFile);
        }
    }
}

} // namespace varnolet::discovery
