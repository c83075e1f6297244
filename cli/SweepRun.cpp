#include "cli/SweepRun.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>

#include "cli/CollectRows.h"
#include "cli/DryRun.h"
#include "cli/ExitStatus.h"
#include "cli/ParallelSweep.h"
#include "cli/SweepArguments.h"
#include "cli/SweepLog.h"
#include "convert/Sweep.h"

namespace varnolet::cli {
namespace {

constexpr char kInvalidOutput[] = "Invalid output!";
constexpr char kInvalidTemplate[] = "Invalid template!";
constexpr char kProgram[] = "varnolet-sweep: ";

// The report goes to standard output or to a file of its own, made or
// emptied before anything is swept, so that a report that cannot be written
// stops the run before it starts.
struct ReportTarget {
    std::unique_ptr<std::ofstream> file;
    std::ostream* stream = nullptr;
    std::string error;
};

ReportTarget OpenReport(const SweepArguments& arguments, std::ostream& out) {
    ReportTarget target;
    if (!arguments.report) {
        return target;
    }
    if (*arguments.report == "-") {
        target.stream = &out;
        return target;
    }
    errno = 0;
    target.file = std::make_unique<std::ofstream>(
        *arguments.report, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!*target.file) {
        const int error = errno != 0 ? errno : EIO;
        target.error = kProgram + *arguments.report + ": " + std::strerror(error);
        return target;
    }
    target.stream = target.file.get();
    return target;
}

int Status(const SweepResult& result, const SweepEnvironment& environment) {
    if (environment.cancel && environment.cancel->load()) {
        return kInterrupted;
    }
    return result.failures == 0 ? kAllSwept : kSomeFailed;
}

int Refuse(const SweepEnvironment& environment, const std::string& line) {
    environment.err << line << '\n';
    return kCannotStart;
}

int Sweep(const SweepArguments& arguments, const std::string& folder,
          const std::vector<std::string>& rows, std::ostream* report,
          const SweepEnvironment& environment) {
    const LogSettings settings{arguments.quiet, environment.errIsTerminal, arguments.dryRun,
                               arguments.options.encoding};
    SweepLog log(environment.out, environment.err, report, settings, rows);
    SweepHooks hooks;
    hooks.beforeRow = [&log](std::size_t row) { log.BeforeRow(row); };
    hooks.afterRow = [&log](std::size_t row, const RowReport& done) { log.AfterRow(row, done); };
    hooks.cancel = environment.cancel;
    if (environment.onSweepStart) {
        environment.onSweepStart();
    }
    const SweepResult result =
        arguments.dryRun
            ? DryRunFiles(rows, folder, arguments.templateText, arguments.options, hooks)
            : SweepInParallel(rows, folder, arguments.templateText, arguments.options,
                              arguments.jobs, hooks);
    log.Finish(result);
    return Status(result, environment);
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
    if (!NormalizeOutputFolder(folder)) {
        return Refuse(environment, kInvalidOutput);
    }
    if (!CheckTemplate(arguments.templateText)) {
        return Refuse(environment, kInvalidTemplate);
    }
    const CollectedRows collected = CollectRows(arguments, environment.inputFd);
    if (!collected.error.empty()) {
        return Refuse(environment, collected.error);
    }
    ReportTarget report = OpenReport(arguments, environment.out);
    if (!report.error.empty()) {
        return Refuse(environment, report.error);
    }
    if (collected.rows.empty()) {
        return kAllSwept;
    }
    const int status = Sweep(arguments, folder, collected.rows, report.stream, environment);
    if (report.stream && !*report.stream) {
        environment.err << kProgram << "the report could not be written whole\n";
        return status == kAllSwept ? kSomeFailed : status;
    }
    return status;
}

} // namespace varnolet::cli
