#include "discovery/FoldedPathIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace varnolet::discovery {
namespace {

char Fold(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool SamePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

// The list the index describes, searched the slow way.
bool ListHolds(const std::vector<std::string>& list, std::string_view path) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& held) { return SamePath(held, path); });
}

// Few distinct folded paths, so that spellings repeat and hashes share runs of
// slots. The prefixes put the tail on both sides of an eight-byte boundary; the
// alphabet holds the bytes just outside A to Z and a high byte whose low seven
// bits spell a letter, none of which may fold.
class PathMaker {
public:
    explicit PathMaker(unsigned seed) : m_random(seed) {}

    std::string Make() {
        static constexpr std::string_view kPrefixes[] = {"", "/Docs/x", "/docs/Notes/"};
        static constexpr std::string_view kAlphabet = "aAbBzZ@[`{\xc1\xe1";
        std::string path(kPrefixes[Pick(std::size(kPrefixes))]);
        const std::size_t tail = 1 + Pick(2);
        for (std::size_t i = 0; i < tail; ++i) {
            path += kAlphabet[Pick(kAlphabet.size())];
        }
        return path;
    }

    // Another spelling of the same path: each letter may change case.
    std::string Respell(std::string path) {
        for (char& ch : path) {
            if (Fold(ch) >= 'a' && Fold(ch) <= 'z' && Pick(2) == 0) {
                ch = ch == Fold(ch) ? static_cast<char>(ch - 'a' + 'A') : Fold(ch);
            }
        }
        return path;
    }

    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

private:
    std::mt19937 m_random;
};

// Every row the list holds must be found under any spelling. A miss inserts,
// so the run stops at the first one.
void ExpectEveryRowFound(FoldedPathIndex& index, const std::vector<std::string>& list,
                         PathMaker& maker, const FoldedPathIndex::PathAt& pathAt) {
    for (std::size_t row = 0; row < list.size(); ++row) {
        const std::string spelling = maker.Respell(list[row]);
        ASSERT_FALSE(index.TryInsert(spelling, list.size(), pathAt))
            << "row " << row << " '" << list[row] << "' not found as '" << spelling << "'";
    }
}

void RunSeed(unsigned seed) {
    PathMaker maker(seed);
    std::vector<std::string> list;
    FoldedPathIndex index;
    // at(): a row number the index got wrong fails the test instead of reading past the end.
    const FoldedPathIndex::PathAt pathAt = [&](std::size_t row) -> std::string_view {
        return list.at(row);
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        // Removals win once the list is long, so it keeps shrinking and growing
        // inside the same table and removal runs into occupied neighbours.
        const bool remove = !list.empty() && maker.Pick(24) < list.size();
        if (maker.Pick(200) == 0) {
            index.Clear();
            list.clear();
        } else if (remove) {
            const std::size_t row = maker.Pick(list.size());
            index.EraseRow(list[row], row);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(row));
        } else {
            const std::string path = maker.Make();
            const bool expected = !ListHolds(list, path);
            ASSERT_EQ(index.TryInsert(path, list.size(), pathAt), expected)
                << "inserting '" << path << "'";
            if (expected) {
                list.push_back(path);
            }
        }
        ExpectEveryRowFound(index, list, maker, pathAt);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(FoldedPathIndexTest, AgreesWithALinearSearchOverRandomEdits) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        RunSeed(seed);
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace varnolet::discovery
