// TForm5: the never-shown window that holds the text renderer's state (the glyph font,
// the last text image) and its copy of the base folder.
#pragma once

#include "text/text_renderer.h"

#include <QWidget>

namespace morvane {

class RendererHostWindow : public QWidget {
    Q_OBJECT
public:
    explicit RendererHostWindow(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("TForm5"));
        hide();
    }
    TextRenderer renderer;
    QString baseFolder;
};

} // namespace morvane
