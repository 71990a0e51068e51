// Surface textures of the library generator (stone, parchment, wood, marble): a base
// colour disturbed by seeded noise layers, optionally wrapping so a tile repeats seamlessly.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace morvane::art {

struct TextureLayer {
    enum Kind { Noise, Speckle, Vein };
    Kind kind = Noise;
    int amount = 0;  // brightness swing
    int rx = 0;      // blur radius across
    int ry = 0;      // blur radius down
    int density = 0; // Speckle: dots per thousand pixels; Vein: vein width (of 1024)
};

struct Texture {
    Rgb base;
    std::vector<TextureLayer> layers;
};

// The brightness changes the layers make over a w by h patch, row by row.
std::vector<int> layerDeltas(const std::vector<TextureLayer>& layers, int w, int h, bool wrapX,
                             bool wrapY, std::uint64_t seed);

// The colours of a w by h patch, row by row. A wrapping direction tiles without a seam:
// the noise is blurred around the patch edge instead of clamped at it.
std::vector<Rgb> renderTexture(const Texture& texture, int w, int h, bool wrapX, bool wrapY,
                               std::uint64_t seed);

} // namespace morvane::art
