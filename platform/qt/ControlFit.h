#pragma once

#include <vector>

#include <QRect>

class QWidget;

namespace varnolet::platform {

/// A control placed from a dialog template, grown to at least `hint` where the
/// dialog units give its contents too little room: it keeps its left edge and
/// the centre line of its row.
QRect FitToHint(const QRect& templateRect, const QSize& hint);

/// New tops for controls stacked top to bottom (`column`, in that order) so
/// that each keeps its whole height clear of the others between the rows
/// `bandTop` and `bandBottom`: a control stays where it is if it can, moves
/// down to clear the one above, and up where the column would run past the
/// band's bottom, but never above its top. A column taller than the band runs
/// past the bottom.
std::vector<int> StackInBand(const std::vector<QRect>& column, int bandTop, int bandBottom);

/// Opens `extra` empty rows at row `y` of a parent whose children are placed by
/// hand: the children from `y` down move down, and those that reach `y` from
/// above (the frames of the row above) grow with it.
void InsertRows(QWidget& parent, int y, int extra);

} // namespace varnolet::platform
