/*
 * Turns varnolet-sweep's command line into SweepArguments, or into a text to print and the exit
 * status to end with. CLI11 parses the options, but TakeEmptyValues first takes every empty value
 * of a value option out of argv, since CLI11 would take the next argument instead; SetEmpty
 * applies those values after parsing. The rules between options are then checked in order, and the
 * first one broken gives a usage fault with kExitCannotStart. Help and version come back as text
 * with kExitSuccess.
 */
#include "cli/SweepArguments.h"

#include <algorithm>
#include <map>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/ExitStatus.h"

namespace varnolet::cli {
namespace {

// The top of the range --jobs accepts, inclusive.
constexpr unsigned kMostJobs = 1024;

constexpr char kDescription[] =
    "Converts plain-text files to HTML, each into its own page in the output folder, as the "
    "Varnolet window's sweep does. A file PATH is one row; a folder PATH adds the files a "
    "folder add of the window would list, filtered by --extensions, --keywords and --local. "
    "Rows keep their order; a path already listed (letter case of A to Z aside) is dropped.";

constexpr char kFooter[] =
    R"(Pages are named after their input's file name with ".html" (with a template) or
".txt" (without), the extension repeated while the name is taken; nothing is ever
overwritten, but for what --update says.

--files-from takes each line as one row (a CR before the LF is dropped, blank lines
are skipped), or with --null each NUL-ended name exactly; those rows are not
searched as folders.

With --tree, each row's page goes to OUTPUT/REL/, where REL is the row's folder
relative to its root: the folder PATH it was found under, or --base for file
PATHs and --files-from rows. The pages of a set of rows then do not depend on how
the rows are split between runs, processes or machines. With --update, a page
takes its first name only: it is written when missing, replaced when its input is
newer, and otherwise left alone (the row is skipped).

--report writes one JSON object a line per row, in row order, with the members
input, output, status ("swept", "failed" or "skipped"), reason and encoding
("latin1" or "utf-8"). Paths are UTF-8 where they are valid UTF-8; every other
byte is written as the escape \udcXX (U+DC80 plus the byte), which a reader
turns back into the byte (in Python: text.encode("utf-8", "surrogateescape")).

Exit status: 0 no row failed, 1 some rows failed, 2 a usage error or nothing
could start, 130 interrupted (the row in progress is finished or undone; the
report lists the rows done).)";

// Its keys are the only names --encoding accepts, through CLI::IsMember, and the lookup after
// parsing maps the name to its Encoding.
const std::map<std::string, convert::Encoding> kEncodings = {{"latin1", convert::Encoding::Latin1},
                                                             {"utf-8", convert::Encoding::Utf8},
                                                             {"auto", convert::Encoding::Auto}};

// The options keep references to these members, so the Parser is used only where it is built. The
// strings for --encoding, --files-from and --report are held here and copied into arguments only
// when given, which leaves those optionals empty otherwise.
struct Parser {
    CLI::App app{kDescription, kProgram};
    SweepArguments arguments;
    std::string encoding = "auto";
    std::string filesFrom;
    std::string report;

    Parser();
};

Parser::Parser() {
    SweepArguments& a = arguments;
    app.footer(kFooter);
    app.add_option("PATH", a.paths, "a file to sweep, or a folder to search for files");
    // --output is not marked required in CLI11, because an empty value taken out beforehand must
    // count as given too; it is checked after parsing.
    app.add_option("-o,--output", a.output, "the output folder (required)")->type_name("DIR");
    app.add_option("-t,--template", a.templateText,
                   "the HTML template; every $Varnolet$ receives the text (-none: no template)")
        ->type_name("FILE");
    app.add_flag("-s,--spaces", a.options.spaces, "preserve spaces (&nbsp;)");
    app.add_flag("-n,--numeric", a.options.numeric, "use numeric values (&#?;)");
    app.add_flag("-p,--pre", a.options.pre, "preserve the layout with <pre>");
    app.add_option("-e,--extensions", a.extensions,
                   "the extensions a folder's files may have (comma-separated, -? for none)")
        ->type_name("LIST");
    app.add_option("-k,--keywords", a.keywords, "keywords the names of a folder's files must fit")
        ->type_name("LIST");
    app.add_flag("-l,--local", a.local, "search each folder without its subfolders");
    app.add_option("--files-from", filesFrom, "more rows, one path a line (- for standard input)")
        ->type_name("FILE");
    app.add_flag("-0,--null", a.nullSeparated, "--files-from names end with NUL, not a line end");
    app.add_option("--encoding", encoding,
                   "auto (decode files that are UTF-8, the default), latin1 (byte by byte), "
                   "utf-8 (decode UTF-8)")
        ->check(CLI::IsMember(kEncodings))
        ->default_str("auto")
        ->type_name("NAME");
    app.add_flag("--dry-run", a.dryRun, "print INPUT<TAB>OUTPUT per row, write nothing");
    // CLI::Range(1u, kMostJobs) accepts 1 to 1024; any other count is a parse error.
    app.add_option("-j,--jobs", a.jobs, "rows swept in parallel (default 1)")
        ->check(CLI::Range(1u, kMostJobs))
        ->type_name("N");
    app.add_option("--report", report, "a JSON line per row (- for standard output)")
        ->type_name("FILE");
    app.add_flag("-q,--quiet", a.quiet, "print nothing but errors");
    app.add_flag("--tree", a.tree, "mirror each row's folder below the output folder");
    app.add_flag("--update", a.update,
                 "with --tree: write missing pages, replace those older than their input");
    app.add_option("--base", a.base,
                   "with --tree: the root of file PATHs and --files-from rows "
                   "(default: the current folder)")
        ->type_name("DIR");
    // VARNOLET_VERSION is joined to the literal around it, so it must be a string literal.
    app.set_version_flag("-V,--version",
                         std::string(kProgram) + " (Varnolet v" VARNOLET_VERSION ")");
}

// For example, "--null needs --files-from" becomes "program: --null needs --files-from" followed
// by a line with the usual hint to try --help; status 2.
ParsedArguments Fault(const std::string& what) {
    ParsedArguments parsed;
    parsed.text = std::string(kProgram) + ": " + what + "\nTry '" + kProgram +
                  " --help' for more information.\n";
    parsed.textIsError = true;
    parsed.status = kExitCannotStart;
    return parsed;
}

// The options that take a value, by their long names, and the short names of some.
const std::map<std::string, std::string, std::less<>> kValueOptions = {
    {"output", "o"},    {"template", "t"}, {"extensions", "e"}, {"keywords", "k"}, {"jobs", "j"},
    {"files-from", ""}, {"encoding", ""},  {"report", ""},      {"base", ""},
};

// Gives the long name of a value option the argument names, or empty for a flag, an unknown
// option, a positional argument or a short option with its value attached. "--template=x" and "-t"
// both give "template"; "-tx" and "--spaces" give empty.
std::string LongNameOf(std::string_view arg) {
    if (arg.starts_with("--")) {
        // Without an '=', find gives npos, and npos - 2 wraps to a count that substr cuts at the
        // end of arg.
        const std::string_view name = arg.substr(2, arg.find('=') - 2);
        return kValueOptions.contains(name) ? std::string(name) : std::string();
    }
    // Only the bare two-letter form counts; a short option with its value attached ("-ox") holds a
    // value that is not empty and is left to CLI11. Entries with no short name are passed over by
    // the size test.
    if (arg.size() == 2 && arg[0] == '-') {
        for (const auto& [name, letter] : kValueOptions) {
            if (letter.size() == 1 && letter[0] == arg[1]) {
                return name;
            }
        }
    }
    return {};
}

// An empty value is a value, as getopt_long reads it: "--template=" and
// "--template ''" name an empty template. The parser underneath would take
// the next argument instead, so empty values are taken out first and set after.
struct EmptyValues {
    std::vector<const char*> argv;
    std::vector<std::string> names;
};

// Walks argv, keeping argv[0] and every argument that is not an empty value. At "--" the rest is
// copied as it stands and the walk stops, so empty arguments after it stay positional PATHs.
EmptyValues TakeEmptyValues(int argc, const char* const* argv) {
    EmptyValues taken;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i == 0 || arg == "--") {
            // Copies one argument for argv[0], or everything from "--" through the end.
            taken.argv.insert(taken.argv.end(), argv + i, argv + (i == 0 ? 1 : argc));
            if (i != 0) {
                break;
            }
            continue;
        }
        const std::string name = LongNameOf(arg);
        // Only the exact "--name=" form: "--template=" is taken, "--template=x" is kept for CLI11;
        // ends_with is only a quick first test.
        if (!name.empty() && arg.ends_with('=') && arg == "--" + name + "=") {
            taken.names.push_back(name);
        } else if (!name.empty() && arg.find('=') == std::string_view::npos && i + 1 < argc &&
                   argv[i + 1][0] == '\0') {
            taken.names.push_back(name);
            ++i;
        } else {
            taken.argv.push_back(argv[i]);
        }
    }
    return taken;
}

// Sets what an empty value means; the text of a fault where none is allowed.
std::string SetEmpty(const std::string& name, SweepArguments& a) {
    // Empty values are applied after all parsing, so an empty one wins over any value given for
    // the same option: "--template=x --template=" and "--template= --template x" both end with no
    // template. Only these four options may be empty; the others (--jobs, --encoding,
    // --files-from, --report, --base) get the fault "--NAME needs a value".
    if (name == "output") {
        a.output.clear();
    } else if (name == "template") {
        a.templateText.clear();
    } else if (name == "extensions") {
        a.extensions.clear();
    } else if (name == "keywords") {
        a.keywords.clear();
    } else {
        return "--" + name + " needs a value";
    }
    return {};
}

} // namespace

// Order: take out the empty values, parse the rest, apply the empty values, then check the rules
// between options.
ParsedArguments ParseSweepArguments(int argc, const char* const* argv) {
    Parser parser;
    const EmptyValues empty = TakeEmptyValues(argc, argv);
    try {
        parser.app.parse(static_cast<int>(empty.argv.size()), empty.argv.data());
    } catch (const CLI::CallForHelp&) {
        // Help and version have no arguments to run with; their text goes to standard output and
        // the run ends with success.
        return {std::nullopt, parser.app.help(), false, kExitSuccess};
    } catch (const CLI::CallForVersion& version) {
        return {std::nullopt, std::string(version.what()) + "\n", false, kExitSuccess};
    } catch (const CLI::ParseError& error) {
        return Fault(error.what());
    }
    SweepArguments& a = parser.arguments;
    for (const std::string& name : empty.names) {
        if (const std::string fault = SetEmpty(name, a); !fault.empty()) {
            return Fault(fault);
        }
    }
    // An empty --output counts as given; checking its value is left to the caller.
    const bool outputGiven =
        parser.app.count("--output") > 0 ||
        std::find(empty.names.begin(), empty.names.end(), "output") != empty.names.end();
    if (!outputGiven) {
        return Fault("--output is required");
    }
    if (parser.app.count("--files-from") > 0) {
        a.filesFrom = parser.filesFrom;
    }
    if (parser.app.count("--report") > 0) {
        a.report = parser.report;
    }
    // The rules are checked one after another, and only the first one broken is reported.
    if (a.paths.empty() && !a.filesFrom) {
        return Fault("name at least one PATH or --files-from");
    }
    if (a.nullSeparated && !a.filesFrom) {
        return Fault("--null needs --files-from");
    }
    if (a.update && !a.tree) {
        return Fault("--update needs --tree");
    }
    if (a.base.empty()) {
        return Fault("--base needs a folder");
    }
    // at cannot throw: IsMember has rejected every other name, and the default "auto" is a key.
    a.options.encoding = kEncodings.at(parser.encoding);
    // The members are, in order, the arguments, no text, not an error, and success.
    return {std::move(a), {}, false, kExitSuccess};
}

} // namespace varnolet::cli
