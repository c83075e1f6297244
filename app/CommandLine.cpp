#include "app/CommandLine.h"

#include <ostream>

#include "base/SysError.h"
#include "convert/ConvertFile.h"
#include "platform/FileSystem.h"
#include "platform/MessageBeep.h"

namespace varnolet::app {
namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;

std::string InputProblem(const std::string& input, const platform::PathStatus& status) {
    if (input.empty()) {
        return "no file named";
    }
    if (status.Exists()) {
        return "not a regular file";
    }
    return base::SysError{base::sys::Call::Stat, status.error}.Text();
}

void ReportFailure(std::ostream& errors, const std::string& path, const std::string& why) {
    errors << "varnolet: " << path << ": " << why << '\n';
}

int Fail() {
    platform::MessageBeep(platform::MB_ICONERROR);
    return kFailed;
}

} // namespace

std::string CommandLineTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            tail += ' ';
        }
        tail += argv[i];
    }
    return tail;
}

std::string RemoveQuotes(std::string text) {
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    return text;
}

int RunCommandLine(const std::string& tail, std::ostream& errors, convert::Encoding encoding) {
    const std::string input = RemoveQuotes(tail);
    const platform::PathStatus status = platform::QueryPath(input);
    if (!status.IsRegular()) {
        ReportFailure(errors, input, InputProblem(input, status));
        if (!input.empty() && input.front() == '-') {
            errors
                << "varnolet: to sweep many files or give options, see 'varnolet-sweep --help'\n";
        }
        return Fail();
    }
    const std::string output = input + ".txt";
    // One pass: the wrapper is written around the escaped text as it streams,
    // so a file of any size is never held in memory or read back. An earlier
    // output is replaced only where the caller may write it.
    if (const base::SysError error = convert::ConvertFileToPre(input, output, encoding)) {
        ReportFailure(errors, output, error.Text());
        return Fail();
    }
    platform::MessageBeep(platform::MB_ICONINFORMATION);
    return kSucceeded;
}

} // namespace varnolet::app
