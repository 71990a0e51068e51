// A colour swatch: a rectangle filled with one colour inside a black outline, as
// "Add Text Color" shows the colour of a new entry.
#pragma once

#include "hues/colour_text.h"

#include <QWidget>

namespace morvane {

class ColourSwatchWidget : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatchWidget(const QString& objectName, QWidget* parent = nullptr);

    ColourValue colour() const { return m_colour; }
    void setColour(ColourValue colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColourValue m_colour = colours::clWhite;
};

} // namespace morvane
