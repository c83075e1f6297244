#include "convert/PageTemplate.h"

#include <cerrno>
#include <chrono>
#include <sys/stat.h>

#include "base/SystemCalls.h"
#include "convert/TextFile.h"

namespace varnolet::convert {
namespace {

// Longer than the coarsest clock tick of common file systems (FAT's two seconds).
constexpr std::int64_t kSettledNanoseconds = 3'000'000'000;

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool PageTemplate::Load() {
    struct stat st {};
    if (base::sys::Stat(m_path.c_str(), &st) != 0) {
        m_stamp.reset();
        return false;
    }
    const Stamp stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::uint64_t>(st.st_size), Nanoseconds(st.st_mtim),
                      Nanoseconds(st.st_ctim)};
    if (S_ISREG(st.st_mode) && m_stamp == stamp) {
        return true;
    }
    m_stamp.reset();
    if (!ReadTextLines(m_path, m_lines)) {
        return false;
    }
    const std::int64_t latest = std::max(stamp.modified, stamp.changed);
    if (NowNanoseconds() - latest > kSettledNanoseconds) {
        m_stamp = stamp;
    }
    return true;
}

} // namespace varnolet::convert
