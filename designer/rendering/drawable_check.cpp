#include "rendering/drawable_check.h"

#include "rendering/library_pictures.h"

#include <QSet>
#include <optional>

namespace morvane {

void checkDrawable(const ElementList& list, CompositionInputs inputs)
{
    inputs.list = &list;
    inputs.selection = 0;
    inputs.dragging = false;
    inputs.scrollX = 0;
    inputs.scrollY = 0;
    // Only whether each element can be drawn matters, not the picture.
    inputs.canvasSize = QSize(1, 1);
    inputs.show = ShowFlags();
    inputs.alwaysDrawPage0 = false;
    inputs.cacheImages = false;
    inputs.cache = nullptr;
    inputs.progressMaximum = nullptr;
    inputs.progress = nullptr;
    // The pages share their pictures: each library file is read once for all of them.
    std::optional<LibraryPictures> pictures;
    if (inputs.library && !inputs.pictures)
        inputs.pictures = &pictures.emplace(*inputs.library);

    const QStringList& lines = list.lines();
    QSet<QString> pages;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != kw::BOP || pages.contains(lines[i + 1]))
            continue;
        pages.insert(lines[i + 1]);
        inputs.currentPage = lines[i + 1];
        compose(inputs);
    }
}

} // namespace morvane
