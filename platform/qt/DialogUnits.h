#pragma once

#include <QRect>

#include <QFont>

namespace varnolet::platform {

/// The font every dialog of the program is laid out in: "Courier New" 8 pt,
/// which fontconfig maps to Liberation Mono, a font of the same metrics.
QFont DialogFont();

/// Converts a dialog template's units to pixels with the dialog font's own
/// metrics: a horizontal unit is a quarter of the average character width, a
/// vertical unit an eighth of the character height.
class DialogUnits final {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int averageCharWidth, int charHeight);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

private:
    int m_nCharWidth;
    int m_nCharHeight;
};

} // namespace varnolet::platform
