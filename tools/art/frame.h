// Frames of the library generator: a frame recipe becomes the nine part pictures that
// the designer tiles into a framed background of any size, plus its small preview.
#pragma once

#include "recipe.h"

#include <array>

namespace morvane::art {

enum Side { Top, Left, Bottom, Right };

// One band of the border, counted from the rim (outer bands) or from the centre (inner
// bands). Solid paints it; Bevel gives the top and left sides the first paint and the
// others the second; Ramp runs from the first paint to the second across the band; Rod
// has the first paint at both sides and the second in the middle, like a rounded moulding.
struct Band {
    enum Kind { Solid, Bevel, Ramp, Rod };
    int width = 1;
    Kind kind = Solid;
    Paint first;
    Paint second;
    bool horizontal = true; // on the top and bottom sides
    bool vertical = true;   // on the left and right sides
};

struct FrameRecipe {
    QString number;
    int thickness[4] = {8, 8, 8, 8}; // by Side
    int tileAcross = 16;             // length of a top or bottom edge tile
    int tileDown = 16;               // length of a left or right edge tile
    int centreWidth = 16;
    int centreHeight = 16;
    Texture border;
    Texture middle;
    bool along = false; // the left and right sides get the texture turned a quarter
    int lit = 0; // the top and left sides of the border are this much lighter, the others darker
    enum CornerRule { Mitre, Horizontal, Vertical } corners = Mitre;
    std::vector<Band> outer;
    std::vector<Band> inner;
    std::vector<Node> cornerArt; // drawn on the top-left corner, mirrored onto the others
    std::vector<Node> edgeArt;   // drawn on the top edge tile, turned onto the others
    std::vector<Node> insideArt; // drawn on the centre tile
    std::map<int, std::vector<Node>> partArt; // drawn on one part only
    int previewWidth = 0;
    int previewHeight = 0;
};

FrameRecipe readFrame(const Node& node, const Definitions& defs);

// Part k (0 top-left corner ... 8 bottom-right corner) in the designer's numbering.
std::array<Canvas, 9> drawFrameParts(const FrameRecipe& frame, const Definitions& defs);

// Composes a frame of the given size from its parts the way the designer does: each run
// of tiles starts at its corner and stops once it reaches the limit, later parts over earlier.
Canvas assembleFrame(const std::array<Canvas, 9>& parts, int width, int height);

Canvas drawFramePreview(const FrameRecipe& frame, const std::array<Canvas, 9>& parts);

} // namespace morvane::art
