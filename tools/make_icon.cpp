// Draws the designer's icon, a little gump: a bronze frame around a parchment panel
// with lines of coloured text and a round blue button.
// Usage: make_icon ICON_THEME_DIR SIZE...
// writes ICON_THEME_DIR/SIZExSIZE/apps/morvane.png for every size.
//
// Every pixel is the average of 8 x 8 samples of the shapes, computed here in plain
// arithmetic rather than by a painting engine, so every build draws the same bytes.
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSamples = 8;

struct Colour {
    double r, g, b, a;
};

Colour rgb(int hex, double alpha = 1.0)
{
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

Colour mix(const Colour& a, const Colour& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A shape answers whether a point of the unit square lies inside it.
using Shape = std::function<bool(double x, double y)>;
// A paint gives the colour at a point (the pixel's centre).
using Paint = std::function<Colour(double x, double y)>;

Shape roundedRect(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape circle(double centreX, double centreY, double radius)
{
    return [=](double x, double y) {
        return (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius;
    };
}

Paint solid(const Colour& c)
{
    return [=](double, double) { return c; };
}

// From top to bottom of the given band.
Paint vertical(const Colour& top, const Colour& bottom, double from, double to)
{
    return [=](double, double y) { return mix(top, bottom, std::clamp((y - from) / (to - from), 0.0, 1.0)); };
}

// Lighter towards a point up and to the left of the centre, as if lit from there.
Paint radial(const Colour& light, const Colour& dark, double cx, double cy, double radius)
{
    return [=](double x, double y) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        return mix(light, dark, std::clamp(d, 0.0, 1.0));
    };
}

class Canvas {
public:
    explicit Canvas(int size) : m_size(size), m_pixels(size_t(size) * size, Colour{0, 0, 0, 0}) {}

    // Lays the paint over the canvas wherever the shape covers, each pixel by the share
    // of its samples inside the shape.
    void fill(const Shape& shape, const Paint& paint)
    {
        for (int py = 0; py < m_size; ++py) {
            for (int px = 0; px < m_size; ++px) {
                int inside = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        inside += shape((px + (sx + 0.5) / kSamples) / m_size,
                                        (py + (sy + 0.5) / kSamples) / m_size);
                if (inside == 0)
                    continue;
                const double coverage = double(inside) / (kSamples * kSamples);
                Colour c = paint((px + 0.5) / m_size, (py + 0.5) / m_size);
                c.a *= coverage;
                Colour& d = m_pixels[size_t(py) * m_size + px];
                // "Over" with straight (not premultiplied) alpha.
                const double a = c.a + d.a * (1 - c.a);
                if (a > 0) {
                    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
                    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
                    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
                }
                d.a = a;
            }
        }
    }

    QImage image() const
    {
        QImage image(m_size, m_size, QImage::Format_ARGB32);
        const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                const Colour& c = m_pixels[size_t(y) * m_size + x];
                image.setPixel(x, y, qRgba(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
            }
        return image;
    }

private:
    int m_size;
    std::vector<Colour> m_pixels;
};

QImage drawIcon(int size)
{
    Canvas canvas(size);
    const Colour bronze = rgb(0x4A2E14);
    // A soft shadow under the frame.
    canvas.fill(roundedRect(0.08, 0.10, 0.97, 0.95, 0.15), solid(rgb(0x000000, 0.30)));
    // The frame: a dark rim around gold stone.
    canvas.fill(roundedRect(0.04, 0.05, 0.93, 0.90, 0.15), solid(bronze));
    canvas.fill(roundedRect(0.075, 0.085, 0.895, 0.865, 0.12),
                vertical(rgb(0xE2BE74), rgb(0x93652C), 0.08, 0.87));
    // The parchment panel with its outline.
    canvas.fill(roundedRect(0.17, 0.18, 0.80, 0.73, 0.035), solid(bronze));
    canvas.fill(roundedRect(0.195, 0.205, 0.775, 0.705, 0.02),
                vertical(rgb(0xFBF0D4), rgb(0xE9D3A2), 0.2, 0.7));
    // Lines of text in three hues.
    canvas.fill(roundedRect(0.26, 0.27, 0.66, 0.34, 0.01), solid(rgb(0x8E2414)));
    canvas.fill(roundedRect(0.26, 0.41, 0.71, 0.48, 0.01), solid(rgb(0x2E3A78)));
    canvas.fill(roundedRect(0.26, 0.55, 0.52, 0.62, 0.01), solid(rgb(0x2F5E24)));
    // The button, over the frame's lower right corner.
    canvas.fill(circle(0.755, 0.765, 0.165), solid(rgb(0x13213F)));
    canvas.fill(circle(0.755, 0.765, 0.135), radial(rgb(0x8FC4FF), rgb(0x1C4FA8), 0.715, 0.72, 0.17));
    canvas.fill(circle(0.71, 0.715, 0.04), solid(rgb(0xFFFFFF, 0.75)));
    return canvas.image();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon ICON_THEME_DIR SIZE...\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icon: a size from 8 to 1024 expected, not %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString path = folder + QStringLiteral("/morvane.png");
        QSaveFile file(path);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
            !drawIcon(size).save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
