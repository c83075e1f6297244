/*
 * Checks that the system-call wrappers make a call again when it fails with EINTR, and that any
 * other injected error reaches the caller through errno. InjectedFaults installs a fault injector
 * through sys::SetFaultInjector for its lifetime. That injector is asked about each call made and
 * returns 0 to let it through or an error number to fail it, counting the failures. The destructor
 * installs an empty injector, so each scope below keeps its faults to the calls made inside it.
 */
#include "base/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>

#include <gtest/gtest.h>

#include "base/FileDescriptor.h"
#include "tests/support/TempDir.h"

namespace varnolet::base {
namespace {

using sys::Call;

/// Fails the first `count` calls of one kind with `error`, then lets them through.
class InjectedFaults {
public:
    InjectedFaults(Call call, int error, int count) {
        // The lambda captures this so that it can update m_injected on the object; the destructor
        // removes it before the object is gone.
        sys::SetFaultInjector([=, this](Call made) {
            // With count 3, the first three matching calls fail and the fourth and later ones
            // pass; calls of other kinds always pass.
            if (made != call || m_injected == count) {
                return 0;
            }
            ++m_injected;
            return error;
        });
    }
    ~InjectedFaults() { sys::SetFaultInjector({}); }
    // Copies are deleted because the installed lambda holds this object's address: a copy's count
    // would never change, and its destructor would clear the injector as well.
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    int Injected() const { return m_injected; }

private:
    int m_injected = 0;
};

TEST(SystemCalls, InterruptedCallsAreMadeAgain) {
    test::TempDir dir;
    test::WriteFile(dir / "a", "text");
    {
        InjectedFaults faults(Call::Open, EINTR, 3);
        UniqueFd fd = OpenFile((dir / "a").c_str(), O_RDONLY);
        EXPECT_TRUE(fd.IsOpen());
        EXPECT_EQ(faults.Injected(), 3);
    }
    // The file is opened before the write faults are installed, so only the writes are failed.
    UniqueFd fd = OpenFile((dir / "b").c_str(), O_WRONLY | O_CREAT, 0600);
    InjectedFaults faults(Call::Write, EINTR, 2);
    EXPECT_TRUE(WriteAll(fd.Get(), "abc"));
    EXPECT_EQ(test::ReadFile(dir / "b"), "abc");
}

TEST(SystemCalls, InjectedFailuresReachTheCallerWithTheirErrno) {
    test::TempDir dir;
    test::WriteFile(dir / "a", "text");
    UniqueFd out = OpenFile((dir / "b").c_str(), O_WRONLY | O_CREAT, 0600);
    {
        InjectedFaults faults(Call::Write, ENOSPC, 1);
        EXPECT_FALSE(WriteAll(out.Get(), "abc"));
        EXPECT_EQ(errno, ENOSPC);
    }
    {
        InjectedFaults faults(Call::Open, EACCES, 1);
        EXPECT_FALSE(OpenRegularFile((dir / "a").c_str()).IsOpen());
        EXPECT_EQ(errno, EACCES);
    }
    {
        UniqueFd in = OpenFile((dir / "a").c_str(), O_RDONLY);
        InjectedFaults faults(Call::Read, EIO, 1);
        char buffer[8];
        EXPECT_EQ(ReadSome(in.Get(), buffer, sizeof buffer), -1);
        EXPECT_EQ(errno, EIO);
    }
    {
        InjectedFaults faults(Call::Close, EIO, 1);
        // A close that fails still leaves the handle no longer open.
        EXPECT_FALSE(out.Close());
        EXPECT_FALSE(out.IsOpen());
    }
}

} // namespace
} // namespace varnolet::base
