#include "convert/ScratchCopy.h"
#include "base/SystemCalls.h"

#include <unistd.h>

namespace varnolet {

bool ScratchCopy::Fill(int sourceFd) {
    if (!m_fd.IsOpen()) {
        m_fd = CreatePrivateCopy();
        if (!m_fd.IsOpen()) {
            return false;
        }
    }
    const int fd = m_fd.Get();
    // The new bytes overwrite the zeros of the last turn; only the zeros
    // beyond them are cut off, never text.
    const bool copied = base::sys::Seek(fd, 0, SEEK_SET) == 0 && CopyDescriptor(sourceFd, fd);
    const off_t size = copied ? base::sys::Seek(fd, 0, SEEK_CUR) : -1;
    if (size < 0 || base::sys::Truncate(fd, size) != 0 || base::sys::Seek(fd, 0, SEEK_SET) != 0) {
        Wipe(); // part of the text may have arrived
        return false;
    }
    return true;
}

bool ScratchCopy::Wipe() {
    if (!m_fd.IsOpen() || ZeroOpenFile(m_fd.Get())) {
        return true;
    }
    Discard();
    return false;
}

bool ScratchCopy::Discard() {
    return ReleasePrivateCopy(m_fd);
}

} // namespace varnolet
