/*
 * Turns the grid, snap and zoom entries of the settings file into a CanvasViewSettings and back.
 * Numbers are brought into range on reading; writing stores the fields as they stand.
 */
#include "settings/canvas_view_settings.h"

#include <algorithm>

namespace morvane {

namespace {

const QString kGridSection = QStringLiteral("Grid");
const QString kZoomSection = QStringLiteral("Zoom");

} // namespace

int validZoomPercent(int percent)
{
    const int clamped = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
    // Half a step is added before the integer division: 149 gives 199 / 100 = 1, so 100 percent,
    // and 150 gives 200 / 100 = 2, so 200. Clamping first keeps the sum from overflowing.
    return (clamped + kZoomStepPercent / 2) / kZoomStepPercent * kZoomStepPercent;
}

CanvasViewSettings readCanvasViewSettings(const ProfileSnapshot& file)
{
    CanvasViewSettings view;
    view.gridSize = std::clamp(file.readInt(kGridSection, QStringLiteral("Size"), kDefaultGridSize), kMinGridSize,
                               kMaxGridSize);
    view.snap = file.readInt(kGridSection, QStringLiteral("Snap"), 0) != 0;
    view.zoomPercent = validZoomPercent(file.readInt(kZoomSection, QStringLiteral("Percent"), 100));
    return view;
}

void writeCanvasViewSettings(ProfileFile& file, const CanvasViewSettings& view)
{
    file.write({{kGridSection, QStringLiteral("Size"), QString::number(view.gridSize)},
                {kGridSection, QStringLiteral("Snap"), view.snap ? QStringLiteral("1") : QStringLiteral("0")},
                {kZoomSection, QStringLiteral("Percent"), QString::number(view.zoomPercent)}});
}

} // namespace morvane
