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
// the same ASCII words, so it is not UTF-8. The sides take turns for a few
// rounds, each into a fresh folder, and the best times are compared; nothing
// is deleted before the end (see bench_sweep).
// usage: bench_encoding [MIB]   (64 MiB texts without an argument)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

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

constexpr EntryPoint kEntryPoints[] = {{"program", ConvertWithProgram},
                                       {"sweep", ConvertWithSweepProgram},
                                       {"window", ConvertInProcess}};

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

struct Best {
    double utf8 = 1e9;
    double latin1 = 1e9;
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
    const std::string utf8 = root + "/utf8.txt";
    const std::string latin1 = root + "/latin1.txt";
    varnolet::bench::WriteBytes(utf8, varnolet::bench::Utf8Text(mib << 20));
    varnolet::bench::WriteBytes(latin1, varnolet::bench::Latin1Text(mib << 20));

    Best best[std::size(kEntryPoints)];
    double bytewise = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const std::string out = MakeFolder(root + "/r" + std::to_string(round));
        for (std::size_t i = 0; i < std::size(kEntryPoints); ++i) {
            const std::string name = kEntryPoints[i].name;
            const std::string utf8Out = MakeFolder(out + name + "-utf8");
            best[i].utf8 = std::min(best[i].utf8, kEntryPoints[i].convert(utf8, utf8Out));
            best[i].latin1 =
                std::min(best[i].latin1,
                         kEntryPoints[i].convert(latin1, MakeFolder(out + name + "-latin1")));
            CheckDecoded(utf8Out + "utf8.txt.txt");
        }
        bytewise = std::min(bytewise, ConvertBytewise(latin1, MakeFolder(out + "bytewise")));
    }

    const auto total = static_cast<double>(mib);
    std::printf("%zu MiB of UTF-8 and of Latin-1, read auto, best of %d rounds\n", mib, kRounds);
    for (std::size_t i = 0; i < std::size(kEntryPoints); ++i) {
        std::printf("%-8s utf-8 %.3f s (%.0f MiB/s), latin1 %.3f s (%.0f MiB/s)\n"
                    "         utf-8 throughput / latin1 %.2fx (target >= 0.7x)\n",
                    kEntryPoints[i].name, best[i].utf8, total / best[i].utf8, best[i].latin1,
                    total / best[i].latin1, best[i].latin1 / best[i].utf8);
    }
    std::printf("sweep, the Latin-1 text: auto %.3f s, --encoding latin1 %.3f s\n"
                "         auto / latin1 %.2fx (about 1.0x)\n",
                best[1].latin1, bytewise, best[1].latin1 / bytewise);
    Measure({"rm", "-rf", root});
    return 0;
}
