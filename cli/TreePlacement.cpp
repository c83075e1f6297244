/*
 * Works out where each row's page goes with --tree: the row's folder relative to its root, with
 * both made absolute and cleaned against the current folder. Cleaning is by text alone, with no
 * file system lookups, so links are not resolved and ".." drops the step before it. A row not
 * under its root gets a fault text keyed by its index instead of a subfolder, which PlacedRows
 * reports as the row's reason.
 */
#include "cli/TreePlacement.h"

#include <algorithm>

#include "cli/CollectRows.h"

namespace varnolet::cli {
namespace {

// The relative folder of `row` below `root`, both clean; false when the row is not below it.
bool RelativeFolder(const std::string& row, const std::string& root, std::string& relative) {
    // The prefix ends in '/', so "/ab/x" does not count as under "/a"; the root "/" already ends
    // in one.
    const std::string prefix = root == "/" ? root : root + '/';
    if (!row.starts_with(prefix)) {
        return false;
    }
    // Row "/a/b/c/f.txt" under "/a": the prefix "/a/" has length 3 and nameAt is 7, so relative is
    // "b/c/", with its slash. Row "/a/f.txt" gives nameAt 3, equal to the prefix length, so
    // relative is "".
    const std::size_t nameAt = row.rfind('/') + 1;
    relative = nameAt > prefix.size() ? row.substr(prefix.size(), nameAt - prefix.size()) : "";
    return true;
}

} // namespace

// Example: "../x/./y" in "/home/u" is joined to "/home/u/../x/./y", leaving the steps home, x and
// y, and so gives "/home/x/y". A ".." at the top is dropped ("/.." gives "/"), and the empty steps
// left by "//" are skipped.
std::string CleanAbsolute(std::string_view path, std::string_view currentFolder) {
    std::string joined = path.starts_with('/')
                             ? std::string(path)
                             : std::string(currentFolder) + "/" + std::string(path);
    std::vector<std::string_view> steps;
    const std::string_view text = joined;
    // The bound includes text.size() so that the last step is read; the loop ends when from passes
    // the end.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find('/', from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view step = text.substr(from, end - from);
        if (step == "..") {
            if (!steps.empty()) {
                steps.pop_back();
            }
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        from = end + 1;
    }
    std::string clean;
    for (const std::string_view step : steps) {
        clean.append("/").append(step);
    }
    return clean.empty() ? "/" : clean;
}

// The roots are cleaned once each, and rootOf gives each row's root index. The subfolder of a row
// with a fault stays empty, and its fault names the root as it was given, not cleaned.
TreePlacement PlaceRows(const CollectedRows& collected, const std::string& currentFolder) {
    std::vector<std::string> roots;
    roots.reserve(collected.roots.size());
    for (const std::string& root : collected.roots) {
        roots.push_back(CleanAbsolute(root, currentFolder));
    }
    TreePlacement placement;
    placement.subfolders.resize(collected.rows.size());
    for (std::size_t row = 0; row < collected.rows.size(); ++row) {
        const std::string& root = roots[collected.rootOf[row]];
        if (!RelativeFolder(CleanAbsolute(collected.rows[row], currentFolder), root,
                            placement.subfolders[row])) {
            placement.faults.emplace(row, "not under " + collected.roots[collected.rootOf[row]] +
                                              ", the folder its page's place counts from");
        }
    }
    return placement;
}

} // namespace varnolet::cli
