#include "platform/TempFileCleanup.h"

#include "base/SystemCalls.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace varnolet::platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kNoCopy = -1;

// The handler may use only what was stored before: fixed slots of lock-free
// atomics. Each slot keeps the copy's identity too, so that a descriptor closed
// and reused by another thread meanwhile is recognised and left alone.
struct CopySlot {
    std::atomic<int> fd{kNoCopy};
    std::atomic<dev_t> device{0};
    std::atomic<ino_t> inode{0};
};
CopySlot g_copies[64];
const char g_zeros[1 << 16] = {};

// Only async-signal-safe calls: fstat and pwrite, made here directly, as the
// seam of base/SystemCalls may not run inside a signal handler.
void ZeroCopy(const CopySlot& slot) {
    const int fd = slot.fd.load();
    struct stat st {};
    if (fd == kNoCopy || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != slot.device.load() || st.st_ino != slot.inode.load()) {
        return;
    }
    for (off_t offset = 0; offset < st.st_size;) {
        const auto chunk =
            static_cast<size_t>(std::min<off_t>(st.st_size - offset, sizeof g_zeros));
        const ssize_t put = ::pwrite(fd, g_zeros, chunk, offset);
        if (put <= 0) {
            return;
        }
        offset += put;
    }
}

extern "C" void OnCleanupSignal(int sig) {
    for (const CopySlot& slot : g_copies) {
        ZeroCopy(slot);
    }
    // Die of the same signal, so that the parent sees what happened.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

void InstallTempFileCleanup() {
    struct sigaction action {};
    action.sa_handler = OnCleanupSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        sigaddset(&action.sa_mask, sig);
    }
    for (int sig : kSignals) {
        struct sigaction old {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(sig, &action, nullptr);
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

bool RegisterPrivateCopy(int fd) {
    struct stat st {};
    if (base::sys::FileStat(fd, &st) != 0) {
        return false;
    }
    for (CopySlot& slot : g_copies) {
        int expected = kNoCopy;
        // A free slot's identity is zero, which no file has: a handler that
        // runs between the claim and the stores leaves the copy alone.
        if (slot.fd.load() == kNoCopy && slot.fd.compare_exchange_strong(expected, fd)) {
            slot.device.store(st.st_dev);
            slot.inode.store(st.st_ino);
            return true;
        }
    }
    return false;
}

void UnregisterPrivateCopy(int fd) {
    for (CopySlot& slot : g_copies) {
        if (slot.fd.load() == fd) {
            slot.inode.store(0);
            slot.device.store(0);
            slot.fd.store(kNoCopy);
            return;
        }
    }
}

} // namespace varnolet::platform
