#include "platform/qt/ControlFit.h"

#include <algorithm>
#include <cstddef>

#include <QRegion>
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

void SeparateRows(const std::vector<QWidget*>& column,
                  const std::function<ContentRows(const QWidget&)>& contents) {
    // Where the contents lie in the parent, once moved clear of each other.
    std::vector<ContentRows> placed;
    for (QWidget* widget : column) {
        const ContentRows own = contents(*widget);
        const int top = widget->y() + own.top;
        if (!placed.empty() && top <= placed.back().bottom) {
            widget->move(widget->x(), widget->y() + placed.back().bottom + 1 - top);
        }
        placed.push_back({widget->y() + own.top, widget->y() + own.bottom});
    }
    // Each overlap is split in the middle of the gap between the contents.
    for (std::size_t i = 0; i < column.size(); ++i) {
        const QRect own = column[i]->geometry();
        int top = own.top();
        int bottom = own.bottom() + 1;
        if (i > 0 && column[i - 1]->geometry().bottom() >= own.top()) {
            top = (placed[i - 1].bottom + 1 + placed[i].top + 1) / 2;
        }
        if (i + 1 < column.size() && column[i + 1]->geometry().top() <= own.bottom()) {
            bottom = (placed[i].bottom + 1 + placed[i + 1].top + 1) / 2;
        }
        if (top != own.top() || bottom != own.bottom() + 1) {
            column[i]->setMask(QRegion(0, top - own.top(), own.width(), bottom - top));
        }
    }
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
