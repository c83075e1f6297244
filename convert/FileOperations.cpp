#include "convert/FileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/StringUtils.h"
#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

namespace varnolet::convert {
namespace {

// Far more than chance collisions need; only a folder filled on purpose runs out.
constexpr int kMaxTempAttempts = 10000;

bool IsRegular(const std::string& path) {
    return platform::QueryPath(path).IsRegular();
}

} // namespace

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

std::string MakeTempFilePath(std::uint8_t nName, std::uint8_t nExtension) {
    return CreateTempFile(nName, nExtension).path;
}

bool CopyFileContents(const std::string& strSource, const std::string& strDestination,
                      bool bOverwrite) {
    if (!IsRegular(strSource)) {
        return false;
    }
    if (base::StrLower(base::StrTrimmed(strDestination)) ==
        base::StrLower(base::StrTrimmed(strSource))) {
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
            if (!fd.IsOpen() || !ZeroOpenFile(fd.Get(), status.size) || !fd.Close()) {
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

} // namespace varnolet::convert
