// Surface textures of the library generator.
#include "texture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace morvane::art {

namespace {

int wrapIndex(int i, int n) {
    return ((i % n) + n) % n;
}

// One box blur pass along x or y, wrapping round the patch.
std::vector<int> boxBlur(const std::vector<int>& in, int w, int h, int radius, bool alongX) {
    if (radius <= 0) return in;
    std::vector<int> out(in.size());
    const int count = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            long long sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = alongX ? wrapIndex(x + k, w) : x;
                const int sy = alongX ? y : wrapIndex(y + k, h);
                sum += in[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
            }
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = int(sum / count);
        }
    }
    return out;
}

// How much two box passes of a radius shrink the spread of white noise, in 1/1024: the
// square root of the sum of the squared weights of the triangle they add up to.
int blurredSpread(int radius) {
    const std::int64_t n = 2 * radius + 1;
    std::int64_t squares = 0;
    for (std::int64_t j = -2 * radius; j <= 2 * radius; ++j) {
        const std::int64_t c = n - std::abs(j);
        squares += c * c;
    }
    return isqrt(squares * 1024 * 1024 / (n * n * n * n));
}

// Smooth noise; about 95 in 100 values lie within -1024..1024, none beyond 1536.
std::vector<int> noiseField(int w, int h, int rx, int ry, bool wrapX, bool wrapY, Random& random) {
    // A direction that does not wrap is drawn with a margin the blur can reach into and
    // then cut away: blurring against a clamped edge would smear a few values over the
    // whole of a narrow patch.
    const int mx = wrapX ? 0 : 2 * rx, my = wrapY ? 0 : 2 * ry;
    const int fw = w + 2 * mx, fh = h + 2 * my;
    std::vector<int> field(std::size_t(fw) * std::size_t(fh));
    for (int& v : field)
        v = random.range(-1024, 1024);
    // Two box passes each way come close to a soft gaussian blur.
    for (int pass = 0; pass < 2; ++pass) {
        field = boxBlur(field, fw, fh, rx, true);
        field = boxBlur(field, fw, fh, ry, false);
    }
    // Scale by the spread the blur leaves on average rather than by this patch's own
    // extremes, so a narrow edge tile is no blotchier than the wide centre beside it.
    const int spread = std::max(1, blurredSpread(rx) * blurredSpread(ry) / 1024);
    std::vector<int> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = field[std::size_t(y + my) * std::size_t(fw) + std::size_t(x + mx)];
            // Two spreads come to 1024.
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                std::clamp(v * 887 / spread, -1536, 1536);
        }
    return out;
}

// Shading keeps the hue: dark channels move less than bright ones.
int shadeChannel(int c, int delta) {
    return c + delta * (c + 64) / 192;
}

} // namespace

std::vector<int> layerDeltas(const std::vector<TextureLayer>& layers, int w, int h, bool wrapX,
                             bool wrapY, std::uint64_t seed) {
    std::vector<int> delta(std::size_t(w) * std::size_t(h), 0);
    Random random(seed);
    for (const TextureLayer& layer : layers) {
        switch (layer.kind) {
        case TextureLayer::Noise: {
            const auto field = noiseField(w, h, layer.rx, layer.ry, wrapX, wrapY, random);
            for (std::size_t i = 0; i < delta.size(); ++i)
                delta[i] += field[i] * layer.amount / 1024;
            break;
        }
        case TextureLayer::Speckle:
            for (int& d : delta)
                if (random.range(0, 999) < layer.density) d += layer.amount;
            break;
        case TextureLayer::Vein: {
            // Veins follow the zero line of a smooth noise field, as in marble.
            const auto field = noiseField(w, h, layer.rx, layer.ry, wrapX, wrapY, random);
            const int width = std::max(1, layer.density);
            for (std::size_t i = 0; i < delta.size(); ++i) {
                const int near = width - std::abs(field[i]);
                if (near > 0) delta[i] += layer.amount * near / width;
            }
            break;
        }
        }
    }
    return delta;
}

std::vector<Rgb> renderTexture(const Texture& texture, int w, int h, bool wrapX, bool wrapY,
                               std::uint64_t seed) {
    const std::vector<int> delta = layerDeltas(texture.layers, w, h, wrapX, wrapY, seed);
    std::vector<Rgb> out(delta.size());
    for (std::size_t i = 0; i < delta.size(); ++i) {
        const Rgb& b = texture.base;
        out[i] = Rgb{shadeChannel(b.r, delta[i]), shadeChannel(b.g, delta[i]),
                     shadeChannel(b.b, delta[i])};
    }
    return out;
}

} // namespace morvane::art
