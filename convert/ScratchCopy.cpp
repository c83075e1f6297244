#include "convert/ScratchCopy.h"
#include "base/SystemCalls.h"

#include <unistd.h>

namespace varnolet::convert {

base::SysError ScratchCopy::Fill(int sourceFd, std::optional<std::uint64_t> size) {
    if (!m_fd.IsOpen()) {
        m_fd = CreatePrivateCopy();
        if (!m_fd.IsOpen()) {
            return base::LastError(base::sys::Call::Open);
        }
    }
    const int fd = m_fd.Get();
    // The new bytes overwrite the zeros of the last turn; only the zeros
    // beyond them are cut off, never text.
    std::uint64_t copied = 0;
    const bool filled = base::sys::Seek(fd, 0, SEEK_SET) == 0 &&
                        CopyDescriptor(sourceFd, fd, &copied, size) &&
                        base::sys::Truncate(fd, static_cast<off_t>(copied)) == 0;
    if (!filled) {
        const base::SysError error = base::LastError(base::sys::Call::Read);
        m_size.reset(); // part of the text may have arrived, beyond what was counted
        Wipe();
        return error;
    }
    m_size = copied;
    return {};
}

bool ScratchCopy::Wipe() {
    // The size of the text is known after a fill, which spares asking for it.
    if (!m_fd.IsOpen() || (m_size ? ZeroOpenFile(m_fd.Get(), *m_size) : ZeroOpenFile(m_fd.Get()))) {
        return true;
    }
    Discard();
    return false;
}

bool ScratchCopy::Discard() {
    return ReleasePrivateCopy(m_fd);
}

} // namespace varnolet::convert
