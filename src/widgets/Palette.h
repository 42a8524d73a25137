#pragma once

#include "platform/Label.h"
#include "platform/Shape.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>

// The 48-colour palette shared by the Setup dialog and the Edit Selected Text dialog: the same
// colours, the same indices, the same 8 x 6 grid.
namespace palette {

inline constexpr int swatchCount = 48;
inline constexpr int columns = 8;
inline constexpr int rows = 6;

// Colour values 0x00BBGGRR; swatch i stands in row i / 8, column i % 8. Column 0 runs from white
// down through the greys to black; 46 is the default prompt background.
inline constexpr std::array<std::int32_t, swatchCount> colours = {
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF, 0x00E0E0E0, 0x008080FF,
    0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF, 0x00C0C0C0, 0x000000FF, 0x000080FF, 0x0000FFFF,
    0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF, 0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000,
    0x00C00000, 0x00C000C0, 0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
    0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040,
};

// The first swatch holding this colour value, or -1 when no swatch does.
int indexOf(std::int32_t value);

// The swatches and their outline markers, laid out in their grid from `origin` inside `parent`
// (a frame). Swatch i lies at origin + (32 * column, 24 * row), 25 x 17 pixels; its outline
// covers exactly the same rectangle and is hidden until shown.
class SwatchGrid : public QWidget {
    Q_OBJECT
public:
    SwatchGrid(QWidget* parent, QPoint origin);

    platform::Label& lblColor(int index) { return *m_swatches.at(static_cast<std::size_t>(index)); }
    platform::Shape& Shape1(int index) { return *m_outlines.at(static_cast<std::size_t>(index)); }

    void hideAllOutlines();

signals:
    // Swatch `index` was clicked.
    void Click(int index);

private:
    std::array<platform::Label*, swatchCount> m_swatches{};
    std::array<platform::Shape*, swatchCount> m_outlines{};
};

} // namespace palette
