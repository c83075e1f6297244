// Times a UTF-8 text against a Latin-1 text of the same size in each way a
// file is converted, side by side in one run, all reading auto:
//   program  varnolet FILE, with a settings folder of its own (so Auto);
//   sweep    varnolet-sweep -o DIR FILE;
//   window   the window's sweep, SweepFiles with default options, in this process;
// and prints for each the UTF-8 throughput over the Latin-1 throughput. It also
// times the Latin-1 text through varnolet-sweep read auto against
// --encoding latin1, which takes the bytes as they are without looking for UTF-8.
// The UTF-8 text is well-formed with a byte-order mark (accents, Greek,
// Cyrillic, CJK, emoji); the Latin-1 one has letters from 0xE0 to 0xFF among
// the same ASCII words, so it is not UTF-8. The two sides of each figure run
// back to back, taking turns at going first, for a few rounds; the best times
// are compared, beside the middle of the rounds' own ratios, as the page cache
// and the disk take a noisy share of the time. Each page is deleted once timed
// (see Run).
// usage: bench_encoding [MIB]   (64 MiB texts without an argument)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/BenchRun.h"
#include "bench/BenchSweep.h"

namespace {

using varnolet::bench::MakeFolder;
using varnolet::bench::Measure;

constexpr int kRounds = 5;

// varnolet FILE writes FILE.txt beside its input, so the input is linked into
// the fresh folder first.
double ConvertWithProgram(const std::string& input, const std::string& folder) {
    const std::string link = folder + input.substr(input.rfind('/') + 1);
    if (::link(input.c_str(), link.c_str()) != 0) {
        std::perror(link.c_str());
        std::exit(1);
    }
    return Measure({VARNOLET_BINARY, link}).seconds;
}

double ConvertWithSweepProgram(const std::string& input, const std::string& folder) {
    return Measure({VARNOLET_SWEEP_BINARY, "-q", "-o", folder, input}).seconds;
}

double ConvertInProcess(const std::string& input, const std::string& folder) {
    return varnolet::bench::TimeSweep({input}, folder, "", {});
}

double ConvertBytewise(const std::string& input, const std::string& folder) {
    return Measure({VARNOLET_SWEEP_BINARY, "-q", "--encoding", "latin1", "-o", folder, input})
        .seconds;
}

struct EntryPoint {
    const char* name;
    double (*convert)(const std::string& input, const std::string& folder);
};

constexpr EntryPoint kProgram{"program", ConvertWithProgram};
constexpr EntryPoint kSweep{"sweep", ConvertWithSweepProgram};
constexpr EntryPoint kWindow{"window", ConvertInProcess};
constexpr EntryPoint kBytewise{"sweep --encoding latin1", ConvertBytewise};

// A UTF-8 text read byte by byte turns every é into &Atilde;&copy;, and the
// figure would compare two byte-by-byte reads.
void CheckDecoded(const std::string& page) {
    std::ifstream in(page, std::ios::binary);
    std::string head(1 << 16, '\0');
    in.read(head.data(), static_cast<long>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.empty() || head.find("&Atilde;") != std::string::npos) {
        std::fprintf(stderr, "%s: the UTF-8 text was not decoded\n", page.c_str());
        std::exit(1);
    }
}

// One side of a figure: an entry point and the text it converts.
struct Side {
    EntryPoint entry;
    bool utf8 = false; ///< the UTF-8 text, or else the Latin-1 one
};

struct Texts {
    std::string utf8;
    std::string latin1;
};

// Converts the side's text into a fresh folder, and removes the folder once
// its page is checked: a page cache swollen with earlier pages of 100 MiB and
// more slows the writes of whatever runs later, which would tilt the figures
// towards the order of the runs. A few big files freed leave no trace in the
// inode tables, unlike bench_sweep's thousands of small ones.
double Run(const Side& side, const Texts& texts, const std::string& folder) {
    const std::string& input = side.utf8 ? texts.utf8 : texts.latin1;
    const double seconds = side.entry.convert(input, MakeFolder(folder));
    if (side.utf8) {
        CheckDecoded(folder + input.substr(input.rfind('/')) + ".txt");
    }
    Measure({"rm", "-rf", folder});
    return seconds;
}

// Two sides timed back to back, taking turns at going first; the ratio is the
// second's time over the first's. The best time of each side is kept, and each
// round's ratio: the middle of those says whether a best time was a lucky one.
struct Figure {
    Figure(Side firstSide, Side secondSide) : first(firstSide), second(secondSide) {}

    Side first;
    Side second;
    double firstBest = 1e9;
    double secondBest = 1e9;
    std::vector<double> ratios;

    void Round(int round, const Texts& texts, const std::string& folder) {
        const bool inOrder = round % 2 == 0;
        const double one = Run(inOrder ? first : second, texts, folder + "a");
        const double other = Run(inOrder ? second : first, texts, folder + "b");
        const double firstTime = inOrder ? one : other;
        const double secondTime = inOrder ? other : one;
        firstBest = std::min(firstBest, firstTime);
        secondBest = std::min(secondBest, secondTime);
        ratios.push_back(secondTime / firstTime);
    }
    double BestRatio() const { return secondBest / firstBest; }
    double MedianRatio() {
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    }
};

} // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    const std::string root = varnolet::bench::MakeRunFolder("bench_encoding");
    if (root.empty() || mib == 0) {
        return 1;
    }
    // The user's Encoding setting must not decide how varnolet FILE reads.
    ::setenv("XDG_CONFIG_HOME", MakeFolder(root + "/settings").c_str(), 1);
    const Texts texts{root + "/utf8.txt", root + "/latin1.txt"};
    varnolet::bench::WriteBytes(texts.utf8, varnolet::bench::Utf8Text(mib << 20));
    varnolet::bench::WriteBytes(texts.latin1, varnolet::bench::Latin1Text(mib << 20));

    // Each entry point's UTF-8 text against its Latin-1 text, then the
    // Latin-1 text read auto against byte by byte.
    Figure encodings[] = {{{kProgram, true}, {kProgram, false}},
                          {{kSweep, true}, {kSweep, false}},
                          {{kWindow, true}, {kWindow, false}}};
    Figure reading{{kBytewise, false}, {kSweep, false}};
    for (int round = 0; round < kRounds; ++round) {
        const std::string out = MakeFolder(root + "/r" + std::to_string(round));
        for (std::size_t i = 0; i < std::size(encodings); ++i) {
            encodings[i].Round(round, texts, out + std::to_string(i));
        }
        reading.Round(round, texts, out + "reading");
    }

    const auto total = static_cast<double>(mib);
    std::printf("%zu MiB of UTF-8 and of Latin-1, read auto, best of %d rounds\n", mib, kRounds);
    for (Figure& figure : encodings) {
        std::printf("%-8s utf-8 %.3f s (%.0f MiB/s), latin1 %.3f s (%.0f MiB/s)\n"
                    "         utf-8 throughput / latin1 %.2fx, median of the rounds' %.2fx "
                    "(target >= 0.7x)\n",
                    figure.first.entry.name, figure.firstBest, total / figure.firstBest,
                    figure.secondBest, total / figure.secondBest, figure.BestRatio(),
                    figure.MedianRatio());
    }
    std::printf("sweep, the Latin-1 text: auto %.3f s, --encoding latin1 %.3f s\n"
                "         auto / latin1 %.2fx, median of the rounds' %.2fx (about 1.0x)\n",
                reading.secondBest, reading.firstBest, reading.BestRatio(), reading.MedianRatio());
    Measure({"rm", "-rf", root});
    return 0;
}
