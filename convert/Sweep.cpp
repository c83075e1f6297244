#include "convert/Sweep.h"

#include "convert/RowSweeper.h"
#include "convert/SweepEngine.h"
#include "discovery/PathUtils.h"
#include "base/StringUtils.h"

namespace varnolet::convert {
namespace {

constexpr std::string_view kNoTemplate = "-none";

} // namespace

std::vector<std::string_view> SplitAtPlaceholders(std::string_view text,
                                                  std::string_view placeholder) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    std::size_t found = placeholder.empty() ? std::string_view::npos : text.find(placeholder);
    while (found != std::string_view::npos) {
        pieces.push_back(text.substr(from, found - from));
        from = found + placeholder.size();
        found = text.find(placeholder, from);
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement) {
    const std::vector<std::string_view> pieces = SplitAtPlaceholders(text, placeholder);
    if (pieces.size() == 1) {
        return;
    }
    // One pass into a fresh text: in-place replacing would move the tail once
    // per occurrence.
    std::string result;
    result.reserve(text.size() + replacement.size() * (pieces.size() - 1));
    result.append(pieces.front());
    for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
        result.append(replacement).append(pieces[piece]);
    }
    text = std::move(result);
}

bool UsesTemplate(std::string_view templateText) {
    return !templateText.empty() && base::StrLower(base::StrTrimmed(templateText)) != kNoTemplate;
}

bool NormalizeOutputFolder(std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    return platform::PathNormalizeFolder(folder);
}

bool CheckTemplate(const std::string& templateText) {
    return !UsesTemplate(templateText) || platform::PathIsRegularFile(templateText);
}

SweepResult SweepFiles(const std::vector<std::string>& rows, const std::string& folder,
                       const std::string& templateText, const SweepOptions& options,
                       const RowProgress& progress, std::stop_token stop) {
    // One scratch copy serves every row: making and deleting one per row
    // costs two metadata updates each, and a file system without a journal
    // then passes over the freed inodes on every later creation.
    const SweepPlan plan{folder, templateText, options};
    EngineSettings settings;
    settings.progress = progress;
    settings.stop = std::move(stop);
    return RunRows(
               rows, [&plan] { return std::make_unique<RowSweeper>(plan); }, settings)
        .counts;
}

} // namespace varnolet::convert
