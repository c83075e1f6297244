#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <sys/stat.h>

namespace varnolet::bench {

/// Text of Latin-1 prose with every character the escaping cares about, cut to `bytes`.
inline std::string LatinText(std::size_t bytes) {
    const std::string line = "Fish & chips <cost> \"4.50\" at Joe's, caf\xe9 open 9-5.\n";
    std::string text;
    while (text.size() < bytes) {
        text += line;
    }
    text.resize(bytes);
    return text;
}

/// `head`, then words drawn from `words` with a fixed seed, each followed by a
/// space, padded with spaces to exactly `bytes`: no word is ever cut, so a
/// multi-byte character stays whole.
inline std::string WordText(std::span<const char* const> words, std::string head,
                            std::size_t bytes) {
    std::mt19937 random(7);
    std::string text = std::move(head);
    for (;;) {
        const std::string word = std::string(words[random() % words.size()]) + ' ';
        if (text.size() + word.size() > bytes) {
            break;
        }
        text += word;
    }
    text.resize(bytes, ' ');
    return text;
}

/// Well-formed UTF-8 with a byte-order mark: Western, Greek, Cyrillic, CJK and
/// emoji words among ASCII and reserved characters, exactly `bytes` long.
inline std::string Utf8Text(std::size_t bytes) {
    static constexpr const char* kWords[] = {"caf\xc3\xa9",
                                             "na\xc3\xafve",
                                             "\xce\xb1\xce\xb2\xce\xb3",
                                             "\xd0\xbc\xd0\xb8\xd1\x80",
                                             "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                             "\xf0\x9f\x98\x80",
                                             "plain",
                                             "text",
                                             "<b>",
                                             "&",
                                             "\"q\"",
                                             "\xe2\x82\xac"
                                             "5",
                                             "\r\n"};
    return WordText(kWords, "\xef\xbb\xbf", bytes);
}

/// Latin-1 that is not UTF-8: the words of Utf8Text with their letters from
/// 0xE0 to 0xFF in place of the multi-byte ones, exactly `bytes` long.
inline std::string Latin1Text(std::size_t bytes) {
    static constexpr const char* kWords[] = {"caf\xe9",
                                             "na\xefve",
                                             "\xe0\xe8\xec",
                                             "\xf1\xf2\xf3",
                                             "\xfc\xfd\xfe\xff\xe4\xe5\xe6\xe7\xeb",
                                             "\xf4\xf5\xf6\xf8",
                                             "plain",
                                             "text",
                                             "<b>",
                                             "&",
                                             "\"q\"",
                                             "\xea\xed\xee"
                                             "5",
                                             "\r\n"};
    return WordText(kWords, "", bytes);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

/// Makes the folder (if need be) and gives its path with a trailing separator.
inline std::string MakeFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0755);
    return path + "/";
}

/// A fresh folder for one run, under $TMPDIR or /tmp; empty when none could be made.
inline std::string MakeRunFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
    return ::mkdtemp(root.data()) ? root : std::string();
}

} // namespace varnolet::bench
