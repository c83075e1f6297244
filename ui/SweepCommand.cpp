/*
 * Runs the Sweep command from the main window. After a Yes to the question and with a non-empty
 * list, it normalizes and checks the output folder, then checks the template, adding each one to
 * its combo history once it passes. It then converts the rows through convert::SweepFiles inside a
 * progress run, while a SweepDetails collects each row that was not swept. The command ends with a
 * warning if any row failed, or an information box if none did; both carry the details text. A
 * wait cursor shows during the checks and is dropped before any box or the sweep.
 */
#include "ui/SweepCommand.h"

#include <optional>

#include <QAbstractButton>
#include <QComboBox>

#include "convert/Sweep.h"
#include "convert/SweepMessages.h"
#include "platform/qt/BackgroundWork.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/WaitCursor.h"
#include "settings/TextEncoding.h"
#include "ui/ComboHistory.h"
#include "ui/SweepDetails.h"

namespace varnolet::ui {
namespace {

using platform::MessageKind;

constexpr char kQuestion[] = "Are you sure you want to sweep the files presented in the list?";

// A null button counts as unchecked, so a SweepControls with a missing check box still yields
// options.
bool Checked(const QAbstractButton* box) {
    return box && box->isChecked();
}

convert::SweepOptions ReadOptions(const SweepControls& controls) {
    convert::SweepOptions options;
    options.spaces = Checked(controls.chkSpaces);
    options.numeric = Checked(controls.chkNumeric);
    options.pre = Checked(controls.chkPre);
    // Read as each sweep starts, so that a change by hand needs no restart.
    options.encoding = settings::ReadTextEncodingSetting() == settings::TextEncodingSetting::Latin1
                           ? convert::Encoding::Latin1
                           : convert::Encoding::Auto;
    return options;
}

void Warn(const SweepControls& controls, const char* text, const std::string& details = {}) {
    platform::MessageBox(controls.owner, text, "Warning", MessageKind::Warning, details);
}

std::string RowCounts(std::size_t done, std::size_t total) {
    return std::to_string(done) + " of " + std::to_string(total) + " files done";
}

// The rows are swept off the window's thread; the window shows how far the
// sweep is once it takes a while, and may stop it before the next row.
convert::SweepResult SweepInBackground(QWidget* owner, const std::vector<std::string>& rows,
                                       const std::string& folder, const std::string& templateText,
                                       const convert::SweepOptions& options,
                                       SweepDetails& details) {
    platform::WorkProgress progress;
    // An event carrying a report means its row is finished, and only unswept rows reach the
    // details. An event without one updates the progress, with event.row as the count done: row 2
    // of 5 reads "2 of 5 files done". event.row indexes rows directly.
    const convert::RowProgress follow = [&](const convert::RowEvent& event) {
        if (event.report) {
            details.AddRow(rows[event.row], *event.report);
        } else {
            progress.Report(
                {RowCounts(event.row, rows.size()), rows[event.row], event.row, rows.size()});
        }
    };
    convert::SweepResult result;
    platform::RunWithProgress(owner, "Sweep", progress, [&] {
        result =
            convert::SweepFiles(rows, folder, templateText, options, follow, progress.StopToken());
    });
    // result.undone rows are taken as the last ones in the list. With 5 rows and undone 2, rows 3
    // and 4 are added as cancelled; with undone 0 the loop starts at rows.size() and does nothing.
    for (std::size_t row = rows.size() - static_cast<std::size_t>(result.undone); row < rows.size();
         ++row) {
        details.AddUndone(rows[row]);
    }
    return result;
}

} // namespace

void OnSweepCommand(const SweepControls& controls, const std::vector<std::string>& rows) {
    // The question comes before the empty check, so an empty list is still asked about and then
    // ends silently.
    if (platform::MessageBox(controls.owner, kQuestion, "Question", MessageKind::Question) !=
        platform::IDYES) {
        return;
    }
    if (rows.empty()) {
        return;
    }
    // The cursor is held in an optional so it can be reset before each warning box and before the
    // sweep starts, instead of lasting to the end of the function.
    std::optional<platform::WaitCursor> wait(std::in_place);

    std::string folder = ComboText(controls.cboOutput);
    // The folder may be rewritten in place. The rewritten text is what the sweep writes into and
    // what the details name, and a rejected folder never enters the history.
    if (!convert::NormalizeOutputFolder(folder)) {
        wait.reset();
        Warn(controls, convert::kInvalidOutput);
        return;
    }
    AddFieldToHistory(controls.cboOutput, 0);

    const std::string templateText = ComboText(controls.cboTemplate);
    if (!convert::CheckTemplate(templateText)) {
        wait.reset();
        Warn(controls, convert::kInvalidTemplate);
        return;
    }
    AddFieldToHistory(controls.cboTemplate, 0);
    wait.reset();

    SweepDetails details;
    const convert::SweepResult result = SweepInBackground(
        controls.owner, rows, folder, templateText, ReadOptions(controls), details);
    // With no failures the details text may still hold cancelled rows. When it is empty, the box
    // shows only its message.
    if (result.failures != 0) {
        Warn(controls, convert::kSweepSomeFailed, details.Text(folder));
    } else {
        platform::MessageBox(controls.owner, convert::kSweepAllDone, "Information",
                             MessageKind::Information, details.Text(folder));
    }
}

} // namespace varnolet::ui
