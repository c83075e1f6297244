#include "platform/qt/ControlFit.h"

#include <algorithm>
#include <cstddef>

#include <QWidget>

namespace varnolet::platform {
namespace {

// Moves each control down as far as it takes to clear the one above, the first
// to `top` at least.
void PushDown(const std::vector<QRect>& column, int top, std::vector<int>& tops) {
    for (std::size_t i = 0; i < column.size(); ++i) {
        tops[i] = std::max(tops[i], top);
        top = tops[i] + column[i].height();
    }
}

// Moves each control, last first, up as far as it takes to end above `end`
// and clear the one below.
void PullUp(const std::vector<QRect>& column, int end, std::vector<int>& tops) {
    for (std::size_t i = column.size(); i-- > 0;) {
        tops[i] = std::min(tops[i], end - column[i].height());
        end = tops[i];
    }
}

} // namespace

QRect FitToHint(const QRect& templateRect, const QSize& hint) {
    const int width = std::max(templateRect.width(), hint.width());
    const int height = std::max(templateRect.height(), hint.height());
    // Twice the centre line, so that odd heights do not drift by rounding.
    const int top = (2 * templateRect.top() + templateRect.height() - height) / 2;
    return {templateRect.left(), top, width, height};
}

std::vector<int> StackInBand(const std::vector<QRect>& column, int bandTop, int bandBottom) {
    std::vector<int> tops;
    for (const QRect& place : column) {
        tops.push_back(place.top());
    }
    PushDown(column, bandTop, tops);
    PullUp(column, bandBottom + 1, tops);
    // Only a column taller than the band was pulled above its top: it starts
    // there and runs past the bottom instead.
    PushDown(column, bandTop, tops);
    return tops;
}

void InsertRows(QWidget& parent, int y, int extra) {
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = child->geometry();
        if (place.top() >= y) {
            child->move(place.left(), place.top() + extra);
        } else if (place.bottom() + 1 >= y) {
            child->resize(place.width(), place.height() + extra);
        }
    }
}

} // namespace varnolet::platform
