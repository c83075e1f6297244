// Runs the real varnolet-sweep with its output folder on a vfat file system.
// vfat has no O_TMPFILE, so every page is made under a hidden name and moved
// to its own, and it folds letter case, so rows whose names differ only in
// case compete for a page name. Mounting a loop device needs root: where the
// image cannot be mounted, the program says why and exits 77 (skipped).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/CliOutcome.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace varnolet {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::WriteFile;

using Outcome = test::CliOutcome;

// Runs a program found on PATH, standard input empty and both outputs caught
// in files under `logs`.
Outcome RunCommand(const std::vector<std::string>& command, const std::string& logs) {
    const std::string out = logs + "stdout";
    const std::string err = logs + "stderr";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    ::posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return {-1, "", "cannot run " + command[0] + ": " + std::strerror(error)};
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status), ReadFile(out),
            ReadFile(err)};
}

// A fresh vfat image mounted through a loop device of its own; unmounted and
// the device detached when the object goes, whatever the test did.
class VfatMount {
public:
    VfatMount() = default;
    VfatMount(const VfatMount&) = delete;
    VfatMount& operator=(const VfatMount&) = delete;

    ~VfatMount() {
        try {
            if (!m_folder.empty() && RunCommand({"umount", m_folder}, m_logs).status != 0) {
                RunCommand({"umount", "--lazy", m_folder}, m_logs);
            }
            if (!m_device.empty()) {
                RunCommand({"losetup", "--detach", m_device}, m_logs);
            }
        } catch (...) {
        }
    }

    /// Makes an image of `bytes` and mounts it at `folder` with `options`
    /// added to the owner's (utf8: names in UTF-8, as a desktop mounts a
    /// stick); empty when it worked, else what failed said.
    std::string Mount(const std::string& image, const std::string& folder, const std::string& logs,
                      std::uintmax_t bytes = 64 << 20, const std::string& options = "utf8") {
        m_logs = logs;
        WriteFile(image, "");
        std::filesystem::resize_file(image, bytes);
        if (const Outcome made = RunCommand({"mkfs.vfat", image}, logs); made.status != 0) {
            return made.err + (made.status == -1 ? " (in the package dosfstools)" : "");
        }
        const Outcome loop = RunCommand({"losetup", "--find", "--show", image}, logs);
        if (loop.status != 0) {
            return loop.err;
        }
        m_device = loop.out.substr(0, loop.out.find('\n'));
        ::mkdir(folder.c_str(), 0755);
        const std::string all = "umask=022,uid=" + std::to_string(::geteuid()) +
                                ",gid=" + std::to_string(::getegid()) + "," + options;
        const Outcome mount =
            RunCommand({"mount", "-t", "vfat", "-o", all, m_device, folder}, logs);
        if (mount.status != 0) {
            return mount.err;
        }
        m_folder = folder;
        return {};
    }

private:
    std::string m_logs;
    std::string m_device;
    std::string m_folder;
};

// Why the tests cannot run here, or empty when a vfat image mounts.
std::string CannotMount() {
    if (::geteuid() != 0) {
        return "mounting a vfat image needs root";
    }
    test::TempDir dir;
    ::mkdir((dir / "logs").c_str(), 0755);
    VfatMount mount;
    const std::string error = mount.Mount(dir / "fat.img", dir / "fat", dir / "logs/");
    return error.empty() ? error : "cannot mount a vfat image: " + error;
}

// Every file and folder below `folder` (ending in '/'), by relative path,
// folders ending in '/'.
std::vector<std::string> Tree(const std::string& folder, const std::string& below = "") {
    std::vector<std::string> paths;
    for (const std::string& name : ListFolder(folder + below)) {
        const std::string path = below + name;
        struct stat st {};
        ::lstat((folder + path).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            paths.push_back(path + "/");
            const std::vector<std::string> inner = Tree(folder, path + "/");
            paths.insert(paths.end(), inner.begin(), inner.end());
        } else {
            paths.push_back(path);
        }
    }
    return paths;
}

// What differs between two folders (ending in '/'), a line per path, or
// nothing when they hold the same paths and each file the same bytes.
std::string TreeDifferences(const std::string& got, const std::string& want) {
    const std::vector<std::string> gotPaths = Tree(got);
    const std::vector<std::string> wantPaths = Tree(want);
    std::vector<std::string> paths;
    std::set_union(gotPaths.begin(), gotPaths.end(), wantPaths.begin(), wantPaths.end(),
                   std::back_inserter(paths));
    std::string differences;
    for (const std::string& path : paths) {
        const bool inGot = std::binary_search(gotPaths.begin(), gotPaths.end(), path);
        const bool inWant = std::binary_search(wantPaths.begin(), wantPaths.end(), path);
        if (!inGot || !inWant) {
            differences += path + (inGot ? ": unexpected\n" : ": missing\n");
        } else if (!path.ends_with('/') && ReadFile(got + path) != ReadFile(want + path)) {
            differences += path + ": other bytes\n";
        }
    }
    return differences;
}

// No hidden file is left behind: a hidden name stands in for a page only
// until the page is complete.
void ExpectNothingHidden(const std::string& folder) {
    for (const std::string& path : Tree(folder)) {
        EXPECT_EQ(path.find("/."), std::string::npos) << path;
        EXPECT_FALSE(path.starts_with('.')) << path;
    }
}

struct ReportRow {
    std::string input;
    std::string output;
    std::string status;
};

// A report's path as bytes: the report writes a byte that is not UTF-8 as
// \udcXX; the paths here hold no other escape.
std::string Unescape(const std::string& text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 4, "\\udc") == 0 && at + 6 <= text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(at + 4, 2), nullptr, 16));
            at += 5;
        } else {
            bytes += text[at];
        }
    }
    return bytes;
}

// The rows of a --report file.
std::vector<ReportRow> ReadReport(const std::string& path) {
    static const std::regex row(
        R"re(\{"input":"([^"]*)","output":"([^"]*)","status":"(\w+)",.*)re");
    std::vector<ReportRow> rows;
    const std::string text = ReadFile(path);
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
         from = end + 1) {
        std::smatch match;
        const std::string line = text.substr(from, end - from);
        EXPECT_TRUE(std::regex_match(line, match, row)) << line;
        rows.push_back({Unescape(match[1]), Unescape(match[2]), match[3]});
    }
    return rows;
}

std::vector<std::string> Statuses(const std::string& report) {
    std::vector<std::string> statuses;
    for (const ReportRow& row : ReadReport(report)) {
        statuses.push_back(row.status);
    }
    return statuses;
}

void SetModified(const std::string& path, time_t secondsAgo) {
    const timespec when[2] = {{0, UTIME_OMIT}, {::time(nullptr) - secondsAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0) << path;
}

class CliVfat : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"logs", "in", "ref"}) {
            ::mkdir((m_dir / sub).c_str(), 0755);
        }
        const std::string error = m_mount.Mount(m_dir / "fat.img", m_dir / "fat", m_dir / "logs/");
        ASSERT_EQ(error, "");
    }

    Outcome Sweep(std::vector<std::string> args) {
        args.insert(args.begin(), VARNOLET_SWEEP_BINARY);
        return RunCommand(args, m_dir / "logs/");
    }

    // Sweeps into `name` on vfat and into `name` on the usual file system of
    // TMPDIR, then expects the same outcome and the same pages on both.
    void SweepBoth(const std::string& name, const std::vector<std::string>& args) {
        for (const std::string& out : {Fat(name), Ref(name)}) {
            ::mkdir(out.c_str(), 0755);
            std::vector<std::string> all = {"-o", out, "-q", "--report", out + ".report"};
            all.insert(all.end(), args.begin(), args.end());
            const Outcome run = Sweep(all);
            EXPECT_EQ(run.status, 0) << out << ": " << run.err;
        }
        EXPECT_EQ(TreeDifferences(Fat(name) + "/", Ref(name) + "/"), "");
        EXPECT_EQ(Statuses(Fat(name) + ".report"), Statuses(Ref(name) + ".report"));
        ExpectNothingHidden(Fat(name) + "/");
    }

    std::string Fat(const std::string& name) const { return m_dir / "fat/" + name; }
    std::string Ref(const std::string& name) const { return m_dir / "ref/" + name; }
    std::string In(const std::string& name) const { return m_dir / "in/" + name; }

    // Writes inputs below in/, made a minute ago, as files that were there
    // before the sweep.
    void WriteInputs(const std::vector<std::pair<std::string, std::string>>& inputs) {
        for (const auto& [name, bytes] : inputs) {
            std::filesystem::create_directories(std::filesystem::path(In(name)).parent_path());
            WriteFile(In(name), bytes);
            SetModified(In(name), 60);
        }
    }

    test::TempDir m_dir;
    VfatMount m_mount; // unmounted before m_dir is removed
};

TEST_F(CliVfat, HasNoUnnamedFilesSoPagesTakeTheHiddenName) {
    const int fd = ::open(Fat("").c_str(), O_TMPFILE | O_WRONLY, 0600);
    const int error = errno;
    EXPECT_EQ(fd, -1) << "vfat makes unnamed files now: these tests no longer cover hidden names";
    EXPECT_EQ(error, EOPNOTSUPP);
    if (fd >= 0) {
        ::close(fd);
    }
}

TEST_F(CliVfat, PagesMatchTheUsualFileSystem) {
    WriteInputs({{"a", "a<b\n"},
                 {"Notes.txt", "line 1\r\n\r\n  two  spaces\n"},
                 {"r\xc3\xa9sum\xc3\xa9.txt", "caf\xc3\xa9 & cr\xc3\xa8me"},
                 {"latin1.txt", "\xe9t\xe9 \"quoted\""},
                 {"empty", ""}});
    WriteFile(m_dir / "page.tpl", "<html>\n<p>$Varnolet$</p>\n</html>");
    const std::vector<std::string> rows = {In("a"), In("Notes.txt"), In("r\xc3\xa9sum\xc3\xa9.txt"),
                                           In("latin1.txt"), In("empty")};
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> pages; ///< every page on vfat after the run
    } runs[] = {
        {"a plain sweep",
         {},
         {"Notes.txt.txt", "a.txt", "empty.txt", "latin1.txt.txt", "r\xc3\xa9sum\xc3\xa9.txt.txt"}},
        {"the same again takes the names with the extension repeated",
         {},
         {"Notes.txt.txt", "Notes.txt.txt.txt", "a.txt", "a.txt.txt", "empty.txt", "empty.txt.txt",
          "latin1.txt.txt", "latin1.txt.txt.txt", "r\xc3\xa9sum\xc3\xa9.txt.txt",
          "r\xc3\xa9sum\xc3\xa9.txt.txt.txt"}},
        {"a template makes .html pages",
         {"-t", m_dir / "page.tpl"},
         {"Notes.txt.html", "Notes.txt.txt", "Notes.txt.txt.txt", "a.html", "a.txt", "a.txt.txt",
          "empty.html", "empty.txt", "empty.txt.txt", "latin1.txt.html", "latin1.txt.txt",
          "latin1.txt.txt.txt", "r\xc3\xa9sum\xc3\xa9.txt.html", "r\xc3\xa9sum\xc3\xa9.txt.txt",
          "r\xc3\xa9sum\xc3\xa9.txt.txt.txt"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> args = run.options;
        args.insert(args.end(), rows.begin(), rows.end());
        SweepBoth("out", args);
        EXPECT_EQ(ListFolder(Fat("out")), run.pages);
    }
    EXPECT_EQ(ReadFile(Fat("out/a.txt")), "a&lt;b<br />\r\n");
    EXPECT_EQ(ReadFile(Fat("out/a.html")), "<html>\r\n<p>a&lt;b<br />\r\n</p>\r\n</html>\r\n");
}

TEST_F(CliVfat, TreeAndUpdateMatchTheUsualFileSystem) {
    WriteInputs({{"top.txt", "top"},
                 {"Sub/one", "one <1>"},
                 {"Sub/deeper/two.log", "two\n"},
                 {"other/Three", "three"}});
    const std::vector<std::string> tree = {"Sub/",        "Sub/deeper/", "Sub/deeper/two.log.txt",
                                           "Sub/one.txt", "other/",      "other/Three.txt",
                                           "top.txt.txt"};

    SweepBoth("tree", {"--tree", In("")});
    EXPECT_EQ(Tree(Fat("tree/")), tree);

    SweepBoth("tree", {"--tree", "--update", In("")});
    EXPECT_EQ(Tree(Fat("tree/")), tree);
    EXPECT_EQ(Statuses(Fat("tree.report")), (std::vector<std::string>(4, "skipped")));

    // An input changed since its page was made has its page replaced, under the same name.
    WriteFile(In("Sub/one"), "one, changed");
    SweepBoth("tree", {"--tree", "--update", In("")});
    EXPECT_EQ(Tree(Fat("tree/")), tree);
    EXPECT_EQ(ReadFile(Fat("tree/Sub/one.txt")), "one, changed\r\n");
    for (const ReportRow& row : ReadReport(Fat("tree.report"))) {
        EXPECT_EQ(row.status, row.input == In("Sub/one") ? "swept" : "skipped") << row.input;
    }
}

TEST_F(CliVfat, RefusedPagesLeaveNothingBehind) {
    VfatMount small;
    ASSERT_EQ(small.Mount(m_dir / "small.img", m_dir / "small", m_dir / "logs/", 1 << 20), "");
    WriteInputs(
        {{"a:b", "a name vfat refuses"}, {"big", std::string(2 << 20, 'x')}, {"fits", "fits"}});
    const struct {
        const char* input;
        std::string out;
        const char* reason;
    } rows[] = {
        {"a:b", Fat("out"), "cannot name the page: Invalid argument"},
        {"big", m_dir / "small", "cannot write the page: No space left on device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        ::mkdir(row.out.c_str(), 0755);
        const Outcome run =
            Sweep({"-o", row.out, "-q", "--report", m_dir / "report", In(row.input), In("fits")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, In(row.input) + ": " + row.reason + "\n");
        // The row after the failed one is swept, and nothing else is there.
        EXPECT_EQ(ListFolder(row.out), (std::vector<std::string>{"fits.txt"}));
    }
}

// Pages of the rows `report` lists, by page path below `out`, each with its
// input's path below in/.
std::map<std::string, std::string> InputsByPage(const std::string& report, const std::string& out,
                                                const std::string& in) {
    std::map<std::string, std::string> pages;
    for (const ReportRow& row : ReadReport(report)) {
        EXPECT_EQ(row.status, "swept") << row.input;
        EXPECT_TRUE(row.output.starts_with(out)) << row.output;
        pages[row.output.substr(out.size())] = row.input.substr(in.size());
    }
    return pages;
}

// The pages two runs gave other inputs, a line each, or nothing.
std::string PageDifferences(const std::map<std::string, std::string>& got,
                            const std::map<std::string, std::string>& want) {
    const auto inputOf = [](const std::map<std::string, std::string>& pages,
                            const std::string& page) {
        const auto found = pages.find(page);
        return found == pages.end() ? std::string("nothing") : found->second;
    };
    std::map<std::string, std::string> all = got;
    all.insert(want.begin(), want.end());
    std::string differences;
    for (const auto& [page, input] : all) {
        if (inputOf(got, page) != inputOf(want, page)) {
            differences += page + ": " + inputOf(got, page) + " where one worker put " +
                           inputOf(want, page) + "\n";
        }
    }
    return differences;
}

class CliVfatParallel : public CliVfat {
protected:
    // Writes `competing` below in/ among many rows that compete with none, so
    // that every worker has work. The first competing row is long, so the
    // worker that takes it is busy while the others run ahead.
    void WriteRows(const std::vector<std::string>& competing) {
        std::vector<std::pair<std::string, std::string>> inputs;
        std::string list;
        for (std::size_t i = 0; i < 48; ++i) {
            if (i % 5 == 0 && i / 5 < competing.size()) {
                const std::string& name = competing[i / 5];
                inputs.emplace_back(name, name + std::string(i == 0 ? 1 << 19 : 0, 'x') + "\n");
                list += In(name) + "\n";
            }
            const std::string name = "d/f" + std::to_string(i);
            inputs.emplace_back(name, name + std::string(i * 997 % 20000, 'y') + "\n");
            list += In(name) + "\n";
        }
        WriteInputs(inputs);
        WriteFile(m_dir / "rows", list);
        m_rowCount = inputs.size();
    }

    std::map<std::string, std::string> SweepRows(const std::string& out, const char* jobs,
                                                 const std::vector<std::string>& options) {
        ::mkdir(out.c_str(), 0755);
        std::vector<std::string> args = {
            "-o",           out,           "-q", "-j", jobs, "--report", out + ".report",
            "--files-from", m_dir / "rows"};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome run = Sweep(args);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectNothingHidden(out + "/");
        return InputsByPage(out + ".report", out + "/", In(""));
    }

    // Sweeps the rows with one worker into `out`, then five times with four
    // into fresh folders beside it, and expects every row to get the page
    // one worker gave it, byte for byte. Returns the pages of one worker.
    std::map<std::string, std::string>
    ExpectParallelLikeOneWorker(const std::string& out, const std::vector<std::string>& options) {
        const std::map<std::string, std::string> single = SweepRows(out + " j1", "1", options);
        EXPECT_EQ(single.size(), m_rowCount);
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            const std::string name = out + " j4 " + std::to_string(round);
            EXPECT_EQ(PageDifferences(SweepRows(name, "4", options), single), "");
            EXPECT_EQ(TreeDifferences(name + "/", out + " j1/"), "");
        }
        return single;
    }

    // The pages of the competing rows alone.
    static std::map<std::string, std::string>
    Competing(const std::map<std::string, std::string>& pages) {
        std::map<std::string, std::string> competing;
        for (const auto& [page, input] : pages) {
            if (!input.starts_with("d/")) {
                competing.emplace(page, input);
            }
        }
        return competing;
    }

    std::size_t m_rowCount = 0;
};

// Rows whose names differ only in ASCII letter case compete for page names
// on vfat, in one folder and in a tree whose folders differ only in case too.
TEST_F(CliVfatParallel, RowsDifferingInCaseTakeTheNamesOfOneWorker) {
    // Rows differ beyond letter case, or the sweep would take them for one;
    // in a tree, pages compete where folders differ only in case and the
    // extension repeats.
    WriteRows({"Docs/readme", "1/readme", "docs/README.txt", "2/README", "DOCS/ReadMe.txt.txt",
               "3/ReadMe.TXT", "other/notes", "dOCS/readme.TXT.txt.TXT", "OTHER/NOTES.txt"});
    const struct {
        const char* name;
        std::vector<std::string> options;
        /// The pages one worker gives the competing rows, each with its input.
        std::map<std::string, std::string> pages;
    } modes[] = {
        {"one folder",
         {},
         {{"readme.txt", "Docs/readme"},
          {"readme.txt.txt", "1/readme"},
          {"README.txt.txt.txt", "docs/README.txt"},
          {"README.txt.txt.txt.txt", "2/README"},
          {"ReadMe.txt.txt.txt.txt.txt", "DOCS/ReadMe.txt.txt"},
          {"ReadMe.TXT.txt.txt.txt.txt.txt", "3/ReadMe.TXT"},
          {"notes.txt", "other/notes"},
          {"readme.TXT.txt.TXT.txt.txt.txt.txt", "dOCS/readme.TXT.txt.TXT"},
          {"NOTES.txt.txt", "OTHER/NOTES.txt"}}},
        {"a tree",
         {"--tree", "--base", In("")},
         {{"Docs/readme.txt", "Docs/readme"},
          {"1/readme.txt", "1/readme"},
          {"docs/README.txt.txt", "docs/README.txt"},
          {"2/README.txt", "2/README"},
          {"DOCS/ReadMe.txt.txt.txt", "DOCS/ReadMe.txt.txt"},
          {"3/ReadMe.TXT.txt", "3/ReadMe.TXT"},
          {"other/notes.txt", "other/notes"},
          {"dOCS/readme.TXT.txt.TXT.txt", "dOCS/readme.TXT.txt.TXT"},
          {"OTHER/NOTES.txt.txt", "OTHER/NOTES.txt"}}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        const std::map<std::string, std::string> single =
            ExpectParallelLikeOneWorker(Fat(mode.name), mode.options);
        EXPECT_EQ(PageDifferences(Competing(single), mode.pages), "");
    }
}

// vfat also finds a file by its 8.3 short name: once readme.txt.txt exists,
// under the short name README~1.TXT, the name readme~1.txt is taken.
TEST_F(CliVfatParallel, RowNamedLikeAShortNameTakesTheNameOfOneWorker) {
    WriteRows({"1/readme", "2/readme", "3/readme", "4/readme", "5/readme", "6/readme", "7/readme",
               "8/readme", "9/readme~1"});
    std::map<std::string, std::string> pages = {{"readme~1.txt.txt", "9/readme~1"}};
    for (std::string row = "1", page = "readme.txt"; row != "9"; ++row[0], page += ".txt") {
        pages.emplace(page, row + "/readme");
    }
    const std::map<std::string, std::string> single = ExpectParallelLikeOneWorker(Fat("out"), {});
    EXPECT_EQ(PageDifferences(Competing(single), pages), "");
}

// Mounted with a one-byte character set, vfat folds the letter case of that
// set's letters too: \xc9 and \xe9 are E acute in Latin-1.
TEST_F(CliVfatParallel, Latin1RowsDifferingInCaseTakeTheNamesOfOneWorker) {
    VfatMount latin1;
    ASSERT_EQ(latin1.Mount(m_dir / "latin1.img", m_dir / "latin1", m_dir / "logs/", 64 << 20,
                           "iocharset=iso8859-1,utf8=0"),
              "");
    WriteRows({"1/\xc9T\xc9", "2/\xe9t\xe9", "3/\xc9t\xe9.txt"});
    const std::map<std::string, std::string> single =
        ExpectParallelLikeOneWorker(m_dir / "latin1/out", {});
    EXPECT_EQ(PageDifferences(Competing(single), {{"\xc9T\xc9.txt", "1/\xc9T\xc9"},
                                                  {"\xe9t\xe9.txt.txt", "2/\xe9t\xe9"},
                                                  {"\xc9t\xe9.txt.txt.txt", "3/\xc9t\xe9.txt"}}),
              "");
}

} // namespace
} // namespace varnolet

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // mkfs.vfat, losetup and mount live in the administrator's folders.
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin").c_str(), 1);
    if (const std::string why = varnolet::CannotMount(); !why.empty()) {
        std::cout << "Skipped: " << why << std::endl;
        return 77;
    }
    return RUN_ALL_TESTS();
}
