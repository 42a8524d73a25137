#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// A frame that groups controls under a caption: an etched rectangle whose top edge runs through
// the middle of the caption, so that the caption reads as the group's title. Children are placed in the frame's
// own coordinates, counted from its outer top-left corner, caption included.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace platform
