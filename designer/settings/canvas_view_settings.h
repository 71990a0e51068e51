// How the canvas is viewed, kept between runs in sections of their own in the settings
// file: the grid and whether dragging snaps ("Grid": Size, Snap) and the zoom ("Zoom":
// Percent). Values out of range fall back into it.
#pragma once

#include "common/profile_file.h"

namespace morvane {

inline constexpr int kMinZoomPercent = 100;
inline constexpr int kMaxZoomPercent = 800;
inline constexpr int kZoomStepPercent = 100;
inline constexpr int kMinGridSize = 2;
inline constexpr int kMaxGridSize = 200;
inline constexpr int kDefaultGridSize = 10;

struct CanvasViewSettings {
    int gridSize = kDefaultGridSize;
    bool snap = false;
    int zoomPercent = 100;

    bool operator==(const CanvasViewSettings& o) const
    {
        return gridSize == o.gridSize && snap == o.snap && zoomPercent == o.zoomPercent;
    }
};

// A zoom in whole steps between 100 and 800 percent: others go to the nearest one.
int validZoomPercent(int percent);

CanvasViewSettings readCanvasViewSettings(const ProfileSnapshot& file);
void writeCanvasViewSettings(ProfileFile& file, const CanvasViewSettings& view);

} // namespace morvane
