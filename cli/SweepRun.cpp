/*
 * Runs varnolet-sweep from arguments to exit status: it parses the arguments, checks the output
 * folder and the template, collects the rows, opens the report, sweeps with convert::RunRows and
 * then closes the report. RunRows gets its row actions from makeAction: a PageNamer for a dry run,
 * a RowSweeper otherwise, wrapped in PlacedRows when tree placement found rows outside their root.
 * Progress events go to SweepLog. Every refusal before the sweep prints one line on standard error
 * and returns kExitCannotStart.
 */
#include "cli/SweepRun.h"

#include <algorithm>
#include <ostream>

#include "base/StringUtils.h"
#include "base/SystemCalls.h"
#include "cli/CollectRows.h"
#include "cli/ExitStatus.h"
#include "cli/ReportFile.h"
#include "cli/SweepArguments.h"
#include "cli/SweepLog.h"
#include "cli/TreePlacement.h"
#include "convert/PageNamer.h"
#include "convert/RowPlan.h"
#include "convert/RowSweeper.h"
#include "convert/Sweep.h"
#include "convert/SweepEngine.h"
#include "convert/SweepMessages.h"

namespace varnolet::cli {
namespace {

// A row outside its root in a tree fails with its reason, without being read.
class PlacedRows final : public convert::RowAction {
public:
    PlacedRows(std::unique_ptr<convert::RowAction> action, const TreePlacement& placement)
        : m_action(std::move(action)), m_placement(placement) {}

    // A row with a placement fault gets a report holding only the reason, its other members left
    // at RowReport's defaults, and the wrapped action never sees it.
    convert::RowReport Run(std::size_t row, const std::string& input) override {
        const auto fault = m_placement.faults.find(row);
        if (fault == m_placement.faults.end()) {
            return m_action->Run(row, input);
        }
        convert::RowReport report;
        report.reason = fault->second;
        return report;
    }

private:
    std::unique_ptr<convert::RowAction> m_action;
    // Held by reference: the placement lives in Sweep until RunRows has returned.
    const TreePlacement& m_placement;
};

int Status(const convert::SweepResult& result, const SweepEnvironment& environment) {
    // An interrupt outranks failures: a stopped run ends with 130 even when every row it finished
    // was swept.
    if (environment.stop.stop_requested()) {
        return kExitInterrupted;
    }
    return result.failures == 0 ? kExitSuccess : kExitSomeFailed;
}

int Refuse(const SweepEnvironment& environment, const std::string& line) {
    environment.err << line << '\n';
    return kExitCannotStart;
}

convert::EngineSettings Settings(const SweepArguments& arguments, const convert::SweepPlan& plan,
                                 const std::vector<std::string>& rows, SweepLog& log,
                                 const SweepEnvironment& environment) {
    convert::EngineSettings settings;
    // The dry run counts the names earlier rows take, so it sees every row.
    settings.workers = arguments.dryRun ? 1 : arguments.jobs;
    const std::string extension(convert::PageExtension(plan.templateText));
    // Only where some name could be taken for a short name do the rows group
    // by the coarser key, at some cost in parallel work.
    const bool shortNames = std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
        return convert::MayMeetShortNames(row);
    });
    // The key for a row's page name; in a tree the lowercased subfolder comes first, so "a/" and
    // "b/" give different keys for the same file name. rows and plan are captured by reference and
    // extension and shortNames by copy, so the settings must not outlive Sweep.
    settings.nameKey = [&rows, &plan, extension, shortNames](std::size_t row) {
        const std::string key = shortNames ? convert::ShortNameKey(rows[row], extension)
                                           : convert::PageNameKey(rows[row], extension);
        return plan.subfolders ? base::StrLower((*plan.subfolders)[row]) + key : key;
    };
    // The log is captured by reference and outlives RunRows in Sweep.
    settings.progress = [&log](const convert::RowEvent& event) { log.Step(event); };
    settings.stop = environment.stop;
    return settings;
}

int Sweep(const SweepArguments& arguments, const std::string& folder,
          const CollectedRows& collected, std::ostream* report,
          const SweepEnvironment& environment) {
    const std::vector<std::string>& rows = collected.rows;
    const LogSettings logSettings{arguments.quiet, environment.errIsTerminal, arguments.dryRun,
                                  arguments.options.encoding, arguments.update};
    SweepLog log(environment.out, environment.err, report, logSettings, rows);
    TreePlacement placement;
    convert::SweepPlan plan{folder, arguments.templateText, arguments.options};
    if (arguments.tree) {
        // Relative rows and roots are made absolute against the current folder.
        placement = PlaceRows(collected, base::sys::CurrentFolder());
        plan.subfolders = &placement.subfolders;
        plan.update = arguments.update;
    }
    // Captures plan, placement and arguments by reference; all of them live until RunRows returns.
    const convert::ActionMaker makeAction = [&]() -> std::unique_ptr<convert::RowAction> {
        std::unique_ptr<convert::RowAction> action;
        if (arguments.dryRun) {
            action = std::make_unique<convert::PageNamer>(plan);
        } else {
            action = std::make_unique<convert::RowSweeper>(plan);
        }
        // The wrapper is added only when some row is outside its root.
        if (placement.faults.empty()) {
            return action;
        }
        return std::make_unique<PlacedRows>(std::move(action), placement);
    };
    // Called once the rows are collected and the report is open, just before RunRows.
    if (environment.onSweepStart) {
        environment.onSweepStart();
    }
    const convert::EngineResult result =
        convert::RunRows(rows, makeAction, Settings(arguments, plan, rows, log, environment));
    log.Finish(result.counts);
    return Status(result.counts, environment);
}

} // namespace

int RunSweepCommand(int argc, const char* const* argv, const SweepEnvironment& environment) {
    const ParsedArguments parsed = ParseSweepArguments(argc, argv);
    if (!parsed.arguments) {
        (parsed.textIsError ? environment.err : environment.out) << parsed.text << std::flush;
        return parsed.status;
    }
    const SweepArguments& arguments = *parsed.arguments;
    // Checked as the window checks its fields, before anything else happens.
    std::string folder = arguments.output;
    // NormalizeOutputFolder may rewrite folder in place, and the normalized folder is the one the
    // sweep uses.
    if (!convert::NormalizeOutputFolder(folder)) {
        return Refuse(environment, convert::kInvalidOutput);
    }
    if (!convert::CheckTemplate(arguments.templateText)) {
        return Refuse(environment, convert::kInvalidTemplate);
    }
    const CollectedRows collected = CollectRows(arguments, environment.inputFd);
    if (!collected.error.empty()) {
        return Refuse(environment, collected.error);
    }
    ReportFile report;
    if (arguments.report) {
        if (const std::string error = report.Open(*arguments.report, environment.out);
            !error.empty()) {
            return Refuse(environment, error);
        }
    }
    // With no rows nothing is swept, but the report is still closed, so a report file asked for is
    // made with no lines.
    const int status = collected.rows.empty()
                           ? kExitSuccess
                           : Sweep(arguments, folder, collected, report.Stream(), environment);
    if (!report.Close()) {
        environment.err << kProgram << ": the report could not be written whole\n";
        // A report that was not written whole turns success into 1, while 1 and 130 stay as they
        // were.
        return status == kExitSuccess ? kExitSomeFailed : status;
    }
    return status;
}

} // namespace varnolet::cli
