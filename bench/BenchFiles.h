#pragma once

#include <cstddef>
#include <fstream>
#include <string>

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

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

} // namespace varnolet::bench
