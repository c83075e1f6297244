// Times varnolet-sweep, side by side in one run, and prints the ratios:
//   sweep  10,000 files of 4 KiB through a template: -j 1 against
//          bench/sweep_reference.py, -j 2 against -j 1;
//   tree   10,000 files of 4 KiB in 1,000 folders mirrored with --tree -j 1,
//          against bench/tree_reference.py;
//   update --tree --update over that tree's complete mirror (every row
//          skipped), against find -newer over the tree;
//   utf8   one 64 MiB UTF-8 text, --encoding utf-8 against latin1;
//   scale  ROWS rows from --files-from against ROWS/10 rows: the time per
//          row and the peak memory of each (ROWS defaults to 1,000,000).
// The sides take turns for a few rounds, each into a fresh folder, and the best
// times are compared; nothing is deleted before the end (see bench_sweep).
// usage: bench_cli [sweep|tree|update|utf8|scale [ROWS]]...   (all five without arguments)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/BenchRun.h"

namespace {

using varnolet::bench::MakeFolder;
using varnolet::bench::Measure;
using varnolet::bench::Timing;

void BenchSweep(const std::string& root) {
    constexpr int kFiles = 10000;
    constexpr int kRounds = 5;
    const std::string in = MakeFolder(root + "/in");
    const std::string templ = root + "/page.html";
    varnolet::bench::WriteBytes(templ, "<html>\r\n<body>\r\n$Varnolet$\r\n</body>\r\n</html>\r\n");
    const std::string text = varnolet::bench::LatinText(4096);
    for (int i = 0; i < kFiles; ++i) {
        varnolet::bench::WriteBytes(in + "file" + std::to_string(i) + ".txt", text);
    }
    double python = 1e9;
    double one = 1e9;
    double two = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const std::string out = MakeFolder(root + "/out" + std::to_string(round));
        python = std::min(python, Measure({"python3", VARNOLET_BENCH_DIR "/sweep_reference.py", in,
                                           MakeFolder(out + "ref"), templ})
                                      .seconds);
        for (auto [jobs, best] : {std::pair{"1", &one}, std::pair{"2", &two}}) {
            *best = std::min(*best, Measure({VARNOLET_SWEEP_BINARY, "-q", "-p", "-t", templ, "-o",
                                             MakeFolder(out + "j" + jobs), "-j", jobs, in})
                                        .seconds);
        }
    }
    std::printf("%d files of 4 KiB with a template, best of %d: python %.3f s, -j 1 %.3f s, "
                "-j 2 %.3f s\n  -j 1 / python %.2fx (target <= 0.4x), -j 2 / -j 1 %.2fx "
                "(target <= 0.75x)\n",
                kFiles, kRounds, python, one, two, one / python, two / one);
}

void BenchUtf8(const std::string& root) {
    constexpr int kRounds = 3;
    const std::string input = root + "/utf8.txt";
    const std::string text = varnolet::bench::Utf8Text(64u << 20);
    varnolet::bench::WriteBytes(input, text);
    double latin1 = 1e9;
    double utf8 = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const std::string out = MakeFolder(root + "/u" + std::to_string(round));
        for (auto [encoding, best] : {std::pair{"latin1", &latin1}, std::pair{"utf-8", &utf8}}) {
            *best = std::min(*best, Measure({VARNOLET_SWEEP_BINARY, "-q", "--encoding", encoding,
                                             "-o", MakeFolder(out + encoding), input})
                                        .seconds);
        }
    }
    const double mib = static_cast<double>(text.size()) / (1 << 20);
    std::printf("one 64 MiB UTF-8 text, best of %d: latin1 %.3f s (%.0f MiB/s), utf-8 %.3f s "
                "(%.0f MiB/s)\n  utf-8 throughput / latin1 %.2fx (target >= 0.7x)\n",
                kRounds, latin1, mib / latin1, utf8, mib / utf8, latin1 / utf8);
}

constexpr int kTreeFolders = 1000;
constexpr int kTreeFilesPerFolder = 10;

// SOURCE/dNNN/fNN.txt: a tree of text files of 4 KiB, given with a trailing separator.
std::string MakeTree(const std::string& root) {
    const std::string source = MakeFolder(root + "/src");
    const std::string text = varnolet::bench::LatinText(4096);
    char name[16];
    for (int folder = 0; folder < kTreeFolders; ++folder) {
        std::snprintf(name, sizeof name, "d%03d", folder);
        const std::string path = MakeFolder(source + name);
        for (int file = 0; file < kTreeFilesPerFolder; ++file) {
            std::snprintf(name, sizeof name, "f%02d.txt", file);
            varnolet::bench::WriteBytes(path + name, text);
        }
    }
    return source;
}

// Both sides must have laid out the mirror, or the figure would compare
// different work.
void CheckMirrored(const std::vector<std::string>& outs) {
    char last[32];
    std::snprintf(last, sizeof last, "d%03d/f%02d.txt.txt", kTreeFolders - 1,
                  kTreeFilesPerFolder - 1);
    for (const std::string& out : outs) {
        if (::access((out + last).c_str(), F_OK) != 0) {
            std::fprintf(stderr, "no %s%s\n", out.c_str(), last);
            std::exit(1);
        }
    }
}

void BenchTree(const std::string& root) {
    constexpr int kRounds = 5;
    const std::string source = MakeTree(root);
    double python = 1e9;
    double sweep = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const std::string out = MakeFolder(root + "/out" + std::to_string(round));
        const std::string ref = MakeFolder(out + "ref");
        const std::string mirror = MakeFolder(out + "sweep");
        python = std::min(
            python,
            Measure({"python3", VARNOLET_BENCH_DIR "/tree_reference.py", source, ref}).seconds);
        sweep = std::min(
            sweep, Measure({VARNOLET_SWEEP_BINARY, "-q", "--tree", "-j", "1", "-o", mirror, source})
                       .seconds);
        CheckMirrored({ref, mirror});
    }
    std::printf("%d files of 4 KiB in %d folders mirrored, best of %d: python %.3f s, "
                "--tree -j 1 %.3f s\n  --tree -j 1 / python %.2fx (target <= 0.45x)\n",
                kTreeFolders * kTreeFilesPerFolder, kTreeFolders, kRounds, python, sweep,
                sweep / python);
}

// How many rows of a --report file have the status asked for.
long CountStatus(const std::string& report, const std::string& status) {
    std::ifstream in(report);
    const std::string member = "\"status\":\"" + status + "\"";
    long count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find(member) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Over a complete mirror every row is skipped: the update only looks, as find does.
void BenchUpdate(const std::string& root) {
    constexpr int kRounds = 9;
    const std::string source = MakeTree(root);
    const std::string out = MakeFolder(root + "/out");
    Measure({VARNOLET_SWEEP_BINARY, "-q", "--tree", "-o", out, source});
    const std::string stamp = root + "/stamp";
    varnolet::bench::WriteBytes(stamp, "");
    const std::string report = root + "/report";
    Measure(
        {VARNOLET_SWEEP_BINARY, "-q", "--tree", "--update", "--report", report, "-o", out, source});
    const long skipped = CountStatus(report, "skipped");
    if (skipped != kTreeFolders * kTreeFilesPerFolder) {
        std::fprintf(stderr, "the update skipped %ld rows, not all\n", skipped);
        std::exit(1);
    }
    double find = 1e9;
    double update = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        find = std::min(find, Measure({"find", source, "-newer", stamp}).seconds);
        update = std::min(
            update, Measure({VARNOLET_SWEEP_BINARY, "-q", "--tree", "--update", "-o", out, source})
                        .seconds);
    }
    std::printf("%d files in %d folders, all up to date, best of %d: find -newer %.3f s, "
                "--tree --update %.3f s\n  --update / find %.2fx (target <= 3x)\n",
                kTreeFolders * kTreeFilesPerFolder, kTreeFolders, kRounds, find, update,
                update / find);
}

// Rows are links to a few empty files, so that a million of them cost directory
// entries and no data; their pages are empty too.
void BenchScale(const std::string& root, long rows) {
    constexpr long kLinksPerFile = 60000; // ext4 allows 65,000 links to a file
    const std::string in = MakeFolder(root + "/many");
    std::string list;
    for (long i = 0; i < rows; ++i) {
        const std::string target = in + "empty" + std::to_string(i / kLinksPerFile);
        if (i % kLinksPerFile == 0) {
            varnolet::bench::WriteBytes(target, "");
        }
        const std::string name = in + "r" + std::to_string(i) + ".txt";
        if (::link(target.c_str(), name.c_str()) != 0) {
            std::perror("link");
            std::exit(1);
        }
        list += name + '\n';
    }
    std::size_t cut = 0;
    for (long i = 0; i < rows / 10; ++i) {
        cut = list.find('\n', cut) + 1;
    }
    varnolet::bench::WriteBytes(root + "/list", list);
    varnolet::bench::WriteBytes(root + "/tenth", list.substr(0, cut));
    const Timing small =
        Measure({VARNOLET_SWEEP_BINARY, "-q", "-o", MakeFolder(root + "/scale-small"),
                 "--files-from", root + "/tenth"});
    const Timing large =
        Measure({VARNOLET_SWEEP_BINARY, "-q", "-o", MakeFolder(root + "/scale-large"),
                 "--files-from", root + "/list"});
    std::printf("%ld rows: %.2f s, %.1f us a row, peak %.1f MB; %ld rows: %.2f s, %.1f us a row, "
                "peak %.1f MB\n  time per row, large / small %.2fx (linear: about 1x), "
                "peak memory %.1f MB (target < 300 MB)\n",
                rows / 10, small.seconds, small.seconds * 1e6 / static_cast<double>(rows / 10),
                static_cast<double>(small.peakKiB) / 1024.0, rows, large.seconds,
                large.seconds * 1e6 / static_cast<double>(rows),
                static_cast<double>(large.peakKiB) / 1024.0,
                (large.seconds / static_cast<double>(rows)) /
                    (small.seconds / static_cast<double>(rows / 10)),
                static_cast<double>(large.peakKiB) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string root = varnolet::bench::MakeRunFolder("bench_cli");
    if (root.empty()) {
        return 1;
    }
    std::vector<std::string> parts(argv + 1, argv + argc);
    if (parts.empty()) {
        parts = {"sweep", "tree", "update", "utf8", "scale"};
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "sweep") {
            BenchSweep(MakeFolder(root + "/sweep"));
        } else if (parts[i] == "tree") {
            BenchTree(MakeFolder(root + "/tree"));
        } else if (parts[i] == "update") {
            BenchUpdate(MakeFolder(root + "/update"));
        } else if (parts[i] == "utf8") {
            BenchUtf8(MakeFolder(root + "/utf8"));
        } else if (parts[i] == "scale") {
            long rows = 1000000;
            if (i + 1 < parts.size() && std::atol(parts[i + 1].c_str()) > 0) {
                rows = std::atol(parts[++i].c_str());
            }
            BenchScale(MakeFolder(root + "/scale"), rows);
        }
    }
    Measure({"rm", "-rf", root});
    return 0;
}
