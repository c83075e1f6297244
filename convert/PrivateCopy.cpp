#include "convert/PrivateCopy.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "base/SystemCalls.h"
#include "platform/FileSystem.h"
#include "platform/RandomName.h"
#include "platform/TempFileCleanup.h"

namespace varnolet::convert {
namespace {

constexpr std::uint8_t kDefaultNameLength = 8;
constexpr std::uint8_t kDefaultExtensionLength = 3;
// Far more than chance collisions need; only a folder filled on purpose runs out.
constexpr int kMaxTempAttempts = 10000;
constexpr std::size_t kBlockSize = 1 << 20;

bool WriteZeros(int fd, std::uint64_t size) {
    static const std::string zeros(kBlockSize, '\0');
    while (size > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size, zeros.size()));
        if (!base::WriteAll(fd, std::string_view(zeros.data(), chunk))) {
            return false;
        }
        size -= chunk;
    }
    return true;
}

// The kernel copies without bringing the bytes into this process. Files that
// claim to be empty (those of /proc) may still hold bytes, which only reading
// finds; they, and sources the kernel cannot copy, go through blocks.
enum class KernelCopy { Done, Failed, NotPossible };

KernelCopy CopyInKernel(int source, int destination, std::uint64_t& total, std::uint64_t size) {
    while (total < size) {
        const ssize_t copied = base::sys::CopyRange(source, destination, kBlockSize * 16);
        if (copied == 0) {
            return KernelCopy::Done; // the file shrank meanwhile
        }
        if (copied < 0) {
            const bool possible =
                errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP;
            return possible || total > 0 ? KernelCopy::Failed : KernelCopy::NotPossible;
        }
        total += static_cast<std::uint64_t>(copied);
    }
    return KernelCopy::Done;
}

bool CopyInBlocks(int source, int destination, std::uint64_t& total) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
    for (;;) {
        const ssize_t got = base::ReadSome(source, buffer.get(), kBlockSize);
        if (got <= 0) {
            return got == 0;
        }
        if (!base::WriteAll(destination,
                            std::string_view(buffer.get(), static_cast<std::size_t>(got)))) {
            return false;
        }
        total += static_cast<std::uint64_t>(got);
    }
}

bool CopyAll(int source, int destination, std::uint64_t& total, std::optional<std::uint64_t> size) {
    if (!size) {
        struct stat st {};
        if (base::sys::FileStat(source, &st) == 0 && S_ISREG(st.st_mode)) {
            size = static_cast<std::uint64_t>(st.st_size);
        }
    }
    if (size && *size > 0) {
        switch (CopyInKernel(source, destination, total, *size)) {
        case KernelCopy::Done:
            return true;
        case KernelCopy::Failed:
            return false;
        case KernelCopy::NotPossible:
            break;
        }
    }
    return CopyInBlocks(source, destination, total);
}

} // namespace

std::string RandomName(std::uint8_t nName, std::uint8_t nExtension) {
    return platform::RandomLetters(nName ? nName : kDefaultNameLength) + '.' +
           platform::RandomLetters(nExtension ? nExtension : kDefaultExtensionLength);
}

void SeedRandomNames(unsigned seed) {
    platform::SeedRandomLetters(seed);
}

std::string GetTempFolder() {
    return platform::GetTempFolderPath();
}

base::UniqueFd CreatePrivateCopy() {
    const std::string folder = GetTempFolder();
    // Unnamed from the start where the file system allows it: not even
    // SIGKILL between creating and unlinking can leave a name behind.
    base::UniqueFd fd = base::OpenUnnamedFile(folder.c_str(), S_IRUSR | S_IWUSR, O_RDWR);
    for (int attempt = 0; attempt < kMaxTempAttempts && !fd.IsOpen(); ++attempt) {
        const std::string path = folder + RandomName(kDefaultNameLength, kDefaultExtensionLength);
        fd =
            base::OpenFile(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (fd.IsOpen()) {
            // Made by us alone and still empty: the name goes before any text
            // arrives, or the file is not used.
            if (!platform::RemoveFile(path)) {
                fd.Close();
                break;
            }
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd.IsOpen()) {
        platform::RegisterPrivateCopy(fd.Get());
    }
    return fd;
}

bool ReleasePrivateCopy(base::UniqueFd& copy) {
    if (!copy.IsOpen()) {
        return true;
    }
    const bool zeroed = ZeroOpenFile(copy.Get());
    platform::UnregisterPrivateCopy(copy.Get());
    return copy.Close() && zeroed;
}

bool CopyDescriptor(int source, int destination, std::uint64_t* copied,
                    std::optional<std::uint64_t> size) {
    std::uint64_t total = 0;
    const bool done = CopyAll(source, destination, total, size);
    if (copied) {
        *copied = total;
    }
    return done;
}

bool ZeroOpenFile(int fd, std::uint64_t size) {
    static const std::string zeros(kBlockSize, '\0');
    for (std::uint64_t offset = 0; offset < size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, zeros.size()));
        const ssize_t put = base::sys::WriteAt(fd, zeros.data(), chunk, static_cast<off_t>(offset));
        if (put <= 0) {
            return false;
        }
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

bool ZeroOpenFile(int fd) {
    struct stat st {};
    if (base::sys::FileStat(fd, &st) != 0 || base::sys::Seek(fd, 0, SEEK_SET) != 0) {
        return false;
    }
    return WriteZeros(fd, static_cast<std::uint64_t>(st.st_size));
}

} // namespace varnolet::convert
