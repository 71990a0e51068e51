// Pixel canvas of the library generator.
#include "canvas.h"

#include <algorithm>

namespace morvane::art {

namespace {

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

// Clamping comes before the shifts so that a channel can't spill into its neighbour: a green of
// 272 would otherwise add a bit to red, and a negative value would set the bits above it.
std::uint32_t pack(Rgb c) {
    return (std::uint32_t(clampChannel(c.r)) << 16) | (std::uint32_t(clampChannel(c.g)) << 8) |
           std::uint32_t(clampChannel(c.b));
}

} // namespace

// Multiplies before dividing to keep precision, and the division drops the fraction towards zero:
// 10 to 20 at t = 250 gives 10 + 2 = 12, and 20 to 10 gives 20 - 2 = 18. At t = 1000 the result is
// exactly b.
Rgb mixRgb(Rgb a, Rgb b, int t) {
    return Rgb{a.r + (b.r - a.r) * t / 1000, a.g + (b.g - a.g) * t / 1000,
               a.b + (b.b - a.b) * t / 1000};
}

// Above 1000 this brightens and may pass 255; the range is restored when the colour is packed.
Rgb scaleRgb(Rgb c, int perMille) {
    return Rgb{c.r * perMille / 1000, c.g * perMille / 1000, c.b * perMille / 1000};
}

// The kind comes from a, so paints of different kinds must be refused beforehand, as readBand
// does.
Paint mixPaints(const Paint& a, const Paint& b, int t) {
    Paint p = a;
    p.colour = mixRgb(a.colour, b.colour, t);
    p.amount = a.amount + (b.amount - a.amount) * t / 1000;
    return p;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), 0) {}

Rgb Canvas::at(int x, int y) const {
    const std::uint32_t p = m_pixels[index(x, y)];
    return Rgb{int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

void Canvas::set(int x, int y, Rgb c) {
    std::uint32_t p = pack(c);
    // Tested after packing, so a colour that clamps to black, such as {-5, 0, 0}, is lifted too.
    if (p == 0) p = 0x080808;
    m_pixels[index(x, y)] = p;
}

void Canvas::paint(int x, int y, const Paint& p) {
    // Points outside are dropped here because set, at and visible index the pixels without
    // checking.
    if (!contains(x, y)) return;
    switch (p.kind) {
    case Paint::Colour:
        set(x, y, p.colour);
        break;
    case Paint::Clear:
        clear(x, y);
        break;
    case Paint::Shade:
        // Shading works on what is there: see-through pixels stay see-through.
        if (visible(x, y)) {
            const Rgb c = at(x, y);
            set(x, y, Rgb{c.r + p.amount, c.g + p.amount, c.b + p.amount});
        }
        break;
    case Paint::Blend:
        // Mixing, like shading, needs something there to mix into.
        if (visible(x, y)) set(x, y, mixRgb(at(x, y), p.colour, p.amount * 10));
        break;
    }
}

void Canvas::drawOpaque(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (contains(dx + x, dy + y))
                m_pixels[index(dx + x, dy + y)] = src.m_pixels[src.index(x, y)];
}

void Canvas::drawKeyed(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (contains(dx + x, dy + y) && src.visible(x, y))
                m_pixels[index(dx + x, dy + y)] = src.m_pixels[src.index(x, y)];
}

QImage Canvas::toImage() const {
    QImage image(m_width, m_height, QImage::Format_RGB32);
    // The default resolution comes from the screen; a fixed one keeps the bytes stable.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < m_height; ++y) {
        // Rows go through scanLine because QImage lays out its own lines. See-through pixels come
        // out as opaque black.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x)
            line[x] = 0xff000000u | m_pixels[index(x, y)];
    }
    return image;
}

Surface::Surface(Canvas& canvas, Transform t) : m_canvas(canvas), m_t(t) {
    m_uw = t.transpose ? canvas.height() : canvas.width();
    m_vh = t.transpose ? canvas.width() : canvas.height();
}

// The axes are swapped first and the mirrors then work in canvas coordinates. With transpose and
// flipX on an 8 by 16 canvas, (5, 0) becomes a = 0, b = 5 and lands on (7, 5), so the recipe's top
// row runs down the right rim.
void Surface::map(int u, int v, int* x, int* y) const {
    const int a = m_t.transpose ? v : u;
    const int b = m_t.transpose ? u : v;
    *x = m_t.flipX ? m_canvas.width() - 1 - a : a;
    *y = m_t.flipY ? m_canvas.height() - 1 - b : b;
}

// A direction has no position, so a mirror just changes its sign: with transpose and flipX, up (0,
// -1) becomes right (1, 0).
void Surface::direction(int du, int dv, int* dx, int* dy) const {
    const int a = m_t.transpose ? dv : du;
    const int b = m_t.transpose ? du : dv;
    *dx = m_t.flipX ? -a : a;
    *dy = m_t.flipY ? -b : b;
}

bool Surface::visible(int u, int v) const {
    int x, y;
    map(u, v, &x, &y);
    return m_canvas.visible(x, y);
}

Rgb Surface::at(int u, int v) const {
    int x, y;
    map(u, v, &x, &y);
    return m_canvas.at(x, y);
}

void Surface::paint(int u, int v, const Paint& p) {
    if (!contains(u, v)) return;
    int x, y;
    map(u, v, &x, &y);
    m_canvas.paint(x, y, p);
}

void Surface::clear(int u, int v) {
    if (!contains(u, v)) return;
    int x, y;
    map(u, v, &x, &y);
    m_canvas.clear(x, y);
}

std::uint64_t seedFor(const QString& key) {
    // FNV-1a over the key's Latin-1 bytes.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : key.toLatin1()) {
        // Without the cast, letters above 127 would be sign-extended where char is signed and give
        // another seed there.
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Random::next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Needs lo <= hi, as hi = lo - 1 would divide by zero. For 3 to 6 the remainder by 4 is 0 to 3,
// which gives 3 to 6.
int Random::range(int lo, int hi) {
    return lo + int(next() % std::uint64_t(hi - lo + 1));
}

// Square root rounded down, found one binary digit at a time. For 10 the first fitting bit is 4: n
// becomes 6 and r 4; with bit 1, 6 >= 5 makes r 2 + 1 = 3.
int isqrt(std::int64_t n) {
    // Also keeps the search for the first bit finite: a negative n would stay below bit even at
    // zero.
    if (n <= 0) return 0;
    std::int64_t r = 0;
    std::int64_t bit = std::int64_t(1) << 62;
    while (bit > n)
        bit >>= 2;
    while (bit != 0) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return int(r);
}

} // namespace morvane::art
