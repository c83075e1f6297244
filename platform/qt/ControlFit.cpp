#include "platform/qt/ControlFit.h"

#include <algorithm>
#include <cstddef>

#include <QRegion>
#include <QWidget>

namespace varnolet::platform {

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

} // namespace varnolet::platform
