#include "widgets/Palette.h"

#include "platform/Color.h"

#include <QPainter>
#include <algorithm>

namespace palette {

namespace {

constexpr int swatchWidth = 25;
constexpr int swatchHeight = 17;
constexpr int columnPitch = 32;
constexpr int rowPitch = 24;
constexpr int outlineWidth = 3;

// The marker of the chosen swatch. Its outermost line stays black, as the swatch's own border
// is, so a white ring inside a dark swatch still reads as a ring against the light frame.
class Outline : public platform::Shape {
public:
    using platform::Shape::Shape;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        platform::Shape::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

int indexOf(std::int32_t value)
{
    const auto it = std::find(colours.begin(), colours.end(), value);
    return it == colours.end() ? -1 : static_cast<int>(it - colours.begin());
}

SwatchGrid::SwatchGrid(QWidget* parent, QPoint origin) : QWidget(parent)
{
    setGeometry(origin.x(), origin.y(), columnPitch * (columns - 1) + swatchWidth, rowPitch * (rows - 1) + swatchHeight);
    for (int i = 0; i < swatchCount; ++i) {
        const QColor colour = platform::colorFromValue(colours[static_cast<std::size_t>(i)]);
        const QRect cell(columnPitch * (i % columns), rowPitch * (i / columns), swatchWidth, swatchHeight);

        auto* swatch = new platform::Label(this);
        swatch->setObjectName(QStringLiteral("lblColor(%1)").arg(i));
        swatch->setGeometry(cell);
        swatch->setFrameShape(QFrame::Box);
        swatch->setFrameShadow(QFrame::Plain);
        swatch->setLineWidth(1);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, Qt::black);
        swatch->setPalette(p);
        const QString hex =
            QString::number(colours[static_cast<std::size_t>(i)], 16).toUpper().rightJustified(8, QLatin1Char('0'));
        swatch->setAccessibleName(QStringLiteral("Colour %1: 0x%2").arg(i).arg(hex));
        connect(swatch, &platform::Label::Click, this, [this, i] { emit Click(i); });
        m_swatches[static_cast<std::size_t>(i)] = swatch;
    }
    // The outlines come after every swatch, so each lies above its own and its neighbours.
    for (int i = 0; i < swatchCount; ++i) {
        auto* outline = new Outline(this);
        outline->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        outline->setGeometry(m_swatches[static_cast<std::size_t>(i)]->geometry());
        outline->setFilled(false);
        outline->setBorderWidth(outlineWidth);
        // Black inside light swatches, white inside dark ones: the chosen one stands out on every colour.
        outline->setBorderColor(platform::contrastingColor(platform::colorFromValue(colours[static_cast<std::size_t>(i)])));
        outline->setAccessibleName(QStringLiteral("Chosen colour %1").arg(i));
        outline->setVisible(false);
        m_outlines[static_cast<std::size_t>(i)] = outline;
    }
}

void SwatchGrid::hideAllOutlines()
{
    for (platform::Shape* outline : m_outlines)
        outline->setVisible(false);
}

} // namespace palette
