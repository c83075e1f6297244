#include "convert/FileOperations.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/StringUtils.h"
#include "platform/FileSystem.h"
#include "platform/TempFileCleanup.h"
#include "base/SystemCalls.h"

namespace varnolet {
namespace {

constexpr std::uint8_t kDefaultNameLength = 8;
constexpr std::uint8_t kDefaultExtensionLength = 3;
// Far more than chance collisions need; only a folder filled on purpose runs out.
constexpr int kMaxTempAttempts = 10000;
constexpr std::size_t kBlockSize = 1 << 20;

// Atomic: sweeps on several threads make their scratch copies at once.
std::atomic<bool> g_seeded = false;

void AppendLetters(std::string& name, std::uint8_t count) {
    for (std::uint8_t i = 0; i < count; ++i) {
        if (!g_seeded) {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            g_seeded = true;
        }
        name += static_cast<char>('a' + std::rand() % 26);
    }
}

bool IsRegular(const std::string& path) {
    return platform::QueryPath(path).IsRegular();
}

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
    std::string name;
    AppendLetters(name, nName ? nName : kDefaultNameLength);
    name += '.';
    AppendLetters(name, nExtension ? nExtension : kDefaultExtensionLength);
    return name;
}

void SeedRandomNames(unsigned seed) {
    std::srand(seed);
    g_seeded = true;
}

std::string GetTempFolder() {
    return platform::GetTempFolderPath();
}

TempFile CreateTempFile(std::uint8_t nName, std::uint8_t nExtension) {
    const std::string folder = GetTempFolder();
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
        // No test beforehand: the exclusive creation is the test, and any
        // entry at the name (a file, a link, a folder) sends us to the next.
        TempFile temp{folder + RandomName(nName, nExtension), {}};
        temp.fd = base::OpenFile(temp.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW,
                                 S_IRUSR | S_IWUSR);
        if (temp.fd.IsOpen()) {
            return temp;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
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

std::string MakeTempFilePath(std::uint8_t nName, std::uint8_t nExtension) {
    return CreateTempFile(nName, nExtension).path;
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

bool CopyFileContents(const std::string& strSource, const std::string& strDestination,
                      bool bOverwrite) {
    if (!IsRegular(strSource)) {
        return false;
    }
    if (StrLower(StrTrimmed(strDestination)) == StrLower(StrTrimmed(strSource))) {
        return true;
    }
    if (IsRegular(strDestination) && !bOverwrite) {
        return false;
    }
    base::UniqueFd source = base::OpenFile(strSource.c_str(), O_RDONLY | O_NONBLOCK);
    if (!source.IsOpen()) {
        return false;
    }
    // Opened without truncation, then compared as files: another spelling of
    // the source's path, or a hard link to it, must never empty the source.
    base::UniqueFd destination =
        base::OpenFile(strDestination.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK, 0666);
    if (!destination.IsOpen()) {
        return false;
    }
    if (base::SameFile(source.Get(), destination.Get())) {
        return true;
    }
    if (!base::TruncateFile(destination.Get(), 0)) {
        return false;
    }
    const bool copied = CopyDescriptor(source.Get(), destination.Get());
    return destination.Close() && copied;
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

bool WipeFile(const std::string& path, std::uint16_t nPasses) {
    const platform::PathStatus status = platform::QueryPath(path);
    if (!status.IsRegular()) {
        return true;
    }
    if (!status.OwnerWritable()) {
        platform::ClearReadOnly(path);
    }
    if (nPasses != 0 && status.size > 0) {
        for (std::uint16_t pass = 0; pass < nPasses; ++pass) {
            // Overwritten in place: truncating first would free the old blocks
            // with the text still in them.
            base::UniqueFd fd = base::OpenFile(path.c_str(), O_WRONLY | O_NOFOLLOW);
            if (!fd.IsOpen() || !WriteZeros(fd.Get(), status.size) || !fd.Close()) {
                break;
            }
        }
    }
    return platform::RemoveFile(path);
}

ProbeResult ProbeOutputFile(const std::string& path) {
    if (IsRegular(path)) {
        return PROBE_EXISTS;
    }
    if (platform::QueryPath(path).Exists()) {
        // Something that is not a regular file (a device, a pipe): writable or
        // not, but never removed. Non-blocking, so a pipe without reader fails.
        base::UniqueFd fd = base::OpenFile(path.c_str(), O_WRONLY | O_NONBLOCK);
        return fd.IsOpen() ? PROBE_CREATABLE : PROBE_NOT_CREATABLE;
    }
    // Exclusive, so that the file removed afterwards is surely the one made here.
    base::UniqueFd fd = base::OpenFile(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!fd.IsOpen()) {
        return PROBE_NOT_CREATABLE;
    }
    fd.Close();
    // Empty and made exclusively here: there is nothing to wipe, only to remove.
    platform::RemoveFile(path);
    return PROBE_CREATABLE;
}

} // namespace varnolet
