/*
 * Tests how controls are placed in a column and how rows are opened in a form. StackInBand gets a
 * column of rectangles and a band given by its top and bottom rows, both inclusive, and returns
 * the new top of each rectangle. The rectangles keep their order and height: one that overlaps the
 * one above is pushed down, and one that runs past the bottom is pulled up only as far as it must
 * go. InsertRows opens rows at a given y in a parent widget. It moves children that start at or
 * below that row, grows children that reach down to it, and leaves grandchildren where they are.
 */
#include "platform/qt/ControlFit.h"

#include <ostream>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/qt/QtTestSupport.h"

// Shows a rectangle as x,y wxh where an expectation fails.
static void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace varnolet::platform {
namespace {

// Worked example, "past the bottom". The 19-pixel boxes start at 10, 24 and 38, so they overlap
// (10+19=29 > 24). The band runs from row 6 to row 62, which is 57 rows, exactly three boxes. The
// last box must end on row 62, so it starts at 44; the one above it ends before 44, so it starts
// at 25; the first starts at 6.
TEST(ControlFitTest, StackInBandKeepsEachControlWholeAndInOrder) {
    const struct {
        const char* name;
        std::vector<QRect> column;
        int bandTop, bandBottom;
        std::vector<int> tops;
    } cases[] = {
        {"clear of each other: each stays", {{0, 5, 10, 10}, {0, 20, 10, 10}}, 0, 40, {5, 20}},
        {"overlapping: the lower moves down", {{0, 0, 10, 10}, {0, 5, 10, 10}}, 0, 40, {0, 10}},
        {"above the band: moves to its top", {{0, 1, 10, 5}}, 3, 20, {3}},
        // The option column: 19-pixel boxes 14 pixels apart in a 57-row band.
        {"past the bottom: pulled up, each as little as it takes",
         {{0, 10, 10, 19}, {0, 24, 10, 19}, {0, 38, 10, 19}},
         6,
         62,
         {6, 25, 44}},
        {"pulled up only where the column needs: the top one stays",
         {{0, 0, 10, 10}, {0, 30, 10, 10}, {0, 35, 10, 10}},
         0,
         45,
         {0, 26, 36}},
        {"taller than the band: from its top, running past the bottom",
         {{0, 0, 10, 10}, {0, 2, 10, 10}},
         0,
         14,
         {0, 10}},
    };
    // SCOPED_TRACE adds the case name to any failure, so a mismatch in the table points to its
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StackInBand(c.column, c.bandTop, c.bandBottom), c.tops);
    }
}

// Rows are opened at y=60, 6 rows high. A child whose y+height is exactly 60, like the frame at
// 0,0 50x60, counts as reaching the row and grows to 66. A child that ends above the row, like
// 10+19=29, stays as it is.
TEST(ControlFitTest, InsertRowsMovesWhatIsBelowAndGrowsWhatReachesDown) {
    // Qt refuses to build a QWidget before an application object exists, so this call comes first.
    test::EnsureApplication();
    QWidget parent;
    const struct {
        const char* name;
        QRect before;
        QRect after;
    } children[] = {
        {"frame ending at the row", {0, 0, 50, 60}, {0, 0, 50, 66}},
        {"control across the row", {60, 40, 20, 30}, {60, 40, 20, 36}},
        {"control inside the row above", {5, 10, 20, 19}, {5, 10, 20, 19}},
        {"frame starting at the row", {0, 60, 50, 100}, {0, 66, 50, 100}},
        {"control further down", {10, 200, 20, 20}, {10, 206, 20, 20}},
    };
    std::vector<QWidget*> widgets;
    for (const auto& child : children) {
        // Each child is owned by parent through Qt's parent link and is deleted with it at the end
        // of the test.
        widgets.push_back(new QWidget(&parent));
        widgets.back()->setGeometry(child.before);
    }
    // The grandchild sits inside the child at y=200, which moves down to 206. Its own geometry is
    // relative to that child, so it must read 0,0 5x5 afterwards.
    auto* grandchild = new QWidget(widgets.back());
    grandchild->setGeometry(0, 0, 5, 5);

    InsertRows(parent, 60, 6);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(children[i].name);
        EXPECT_EQ(widgets[i]->geometry(), children[i].after);
    }
    // A child's own children move with it and keep their places in it.
    EXPECT_EQ(grandchild->geometry(), QRect(0, 0, 5, 5));
}

} // namespace
} // namespace varnolet::platform
