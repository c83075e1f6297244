/*
 * Tests PageFile where the file system refuses unnamed files. A fault injector fails the first
 * Open with EOPNOTSUPP, so Create falls back to a hidden name in the folder. Publish then gives
 * the written page a free name, adding the extension again past any taken name. A page dropped
 * without Publish must leave nothing behind.
 */
#include "convert/PageFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "tests/support/TempDir.h"

namespace varnolet {
namespace {

using base::sys::Call;

// Pages are made as on a file system without unnamed files (the first open,
// the O_TMPFILE one, is refused), so they go through a hidden name first.
std::string PublishHidden(const test::TempDir& dir, const std::string& text) {
    bool refused = false;
    // The injector returns an errno for a call, or 0 to let it through. `refused` latches after
    // the first Open, so only that one is refused.
    base::sys::SetFaultInjector([&](Call call) {
        if (call != Call::Open || refused) {
            return 0;
        }
        refused = true;
        return EOPNOTSUPP;
    });
    PageFile page;
    const bool made = page.Create(dir.Path());
    // The injector is cleared right after Create, so WriteAll and Publish run without faults.
    base::sys::SetFaultInjector({});
    EXPECT_TRUE(made);
    EXPECT_TRUE(base::WriteAll(page.Fd(), text));
    // With "notes.txt" taken, "notes" plus ".txt" moves on to "notes.txt.txt". The second call
    // moves on to "notes.txt.txt.txt".
    EXPECT_TRUE(page.Publish(dir / "notes", ".txt"));
    // Path() after Publish is the name the page actually got.
    return page.Path();
}

TEST(PageFile, AHiddenNameStandsInWhereFilesCannotBeUnnamed) {
    test::TempDir dir;
    test::WriteFile(dir / "notes.txt", "earlier");
    EXPECT_EQ(PublishHidden(dir, "first"), dir / "notes.txt.txt");
    EXPECT_EQ(PublishHidden(dir, "second"), dir / "notes.txt.txt.txt");
    EXPECT_EQ(test::ListFolder(dir.Path()),
              (std::vector<std::string>{"notes.txt", "notes.txt.txt", "notes.txt.txt.txt"}));
    EXPECT_EQ(test::ReadFile(dir / "notes.txt"), "earlier");
    EXPECT_EQ(test::ReadFile(dir / "notes.txt.txt"), "first");
    EXPECT_EQ(test::ReadFile(dir / "notes.txt.txt.txt"), "second");
}

TEST(PageFile, AnUnpublishedHiddenPageLeavesNothing) {
    test::TempDir dir;
    {
        // Every Open is refused, so both the unnamed file and the hidden name fail.
        base::sys::SetFaultInjector([](Call call) { return call == Call::Open ? EOPNOTSUPP : 0; });
        PageFile page;
        const bool made = page.Create(dir.Path()); // refused twice over: nothing made
        base::sys::SetFaultInjector({});
        EXPECT_FALSE(made);
    }
    {
        bool refused = false;
        base::sys::SetFaultInjector([&](Call call) {
            // Same single refusal as PublishHidden, written without an early return.
            const bool refuse = call == Call::Open && !refused;
            refused = refused || refuse;
            return refuse ? EOPNOTSUPP : 0;
        });
        PageFile page;
        const bool made = page.Create(dir.Path());
        base::sys::SetFaultInjector({});
        EXPECT_TRUE(made);
        EXPECT_TRUE(base::WriteAll(page.Fd(), "half"));
        EXPECT_EQ(test::ListFolder(dir.Path()).size(), 1u); // the hidden name, while it lasts
    }
    // When the unpublished page went out of scope, its hidden name was removed.
    EXPECT_EQ(test::ListFolder(dir.Path()), std::vector<std::string>{});
}

} // namespace
} // namespace varnolet
