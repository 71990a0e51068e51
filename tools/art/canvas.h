// Pixel canvas of the library generator: integer-only drawing on a picture whose pure
// black pixels are see-through, seen through a transform so one recipe can draw all corners.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace morvane::art {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// What a drawing operation does to one pixel: set a colour, lighten or darken what is
// there (Shade), mix a colour into it by a percentage (Blend), or make it see-through.
struct Paint {
    enum Kind { Colour, Shade, Blend, Clear };
    Kind kind = Colour;
    Rgb colour;
    int amount = 0; // Shade: added to each channel; Blend: percent of colour

    static Paint solid(Rgb c) { return Paint{Colour, c, 0}; }
    static Paint shade(int delta) { return Paint{Shade, Rgb{}, delta}; }
};

// Mixes two paints of the same kind; t runs from 0 (a) to 1000 (b).
Paint mixPaints(const Paint& a, const Paint& b, int t);
Rgb mixRgb(Rgb a, Rgb b, int t);
Rgb scaleRgb(Rgb c, int perMille);

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    bool visible(int x, int y) const { return m_pixels[index(x, y)] != 0; }
    Rgb at(int x, int y) const;
    // Visible pixels never come out pure black: black is the see-through colour, so
    // a colour that would land on it is lifted to the darkest visible grey.
    void set(int x, int y, Rgb c);
    void clear(int x, int y) { m_pixels[index(x, y)] = 0; }
    void paint(int x, int y, const Paint& p);

    // Copies every pixel of src (see-through ones included) with its top-left at (dx, dy),
    // clipped to this canvas: what the designer does when it draws a frame part opaquely.
    void drawOpaque(const Canvas& src, int dx, int dy);
    // Copies only the visible pixels of src.
    void drawKeyed(const Canvas& src, int dx, int dy);

    // A 24-bit picture with a fixed resolution, so the saved bytes are the same everywhere.
    QImage toImage() const;

  private:
    int index(int x, int y) const { return y * m_width + x; }
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels; // 0x00RRGGBB, 0 = see-through
};

// Maps recipe coordinates (u, v) in a w by h space onto the canvas: optionally swapping
// the axes, then mirroring. Corner and edge ornaments are written once for the top-left
// corner and the top edge and reach the other parts through these.
struct Transform {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;
};

class Surface {
  public:
    Surface(Canvas& canvas, Transform t);

    int width() const { return m_uw; } // recipe space
    int height() const { return m_vh; }
    bool contains(int u, int v) const { return u >= 0 && v >= 0 && u < m_uw && v < m_vh; }
    bool visible(int u, int v) const;
    Rgb at(int u, int v) const;
    void paint(int u, int v, const Paint& p);
    void clear(int u, int v);
    // Turns a direction of recipe space into canvas space (used for lighting).
    void direction(int du, int dv, int* dx, int* dy) const;

  private:
    void map(int u, int v, int* x, int* y) const;
    Canvas& m_canvas;
    Transform m_t;
    int m_uw;
    int m_vh;
};

std::uint64_t seedFor(const QString& key);

// Deterministic random numbers (splitmix64); the standard distributions differ between
// library vendors, so the generator draws its own.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    int range(int lo, int hi); // inclusive

  private:
    std::uint64_t m_state;
};

int isqrt(std::int64_t n);

} // namespace morvane::art
