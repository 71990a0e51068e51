// Reading and running art recipes: the small line-based drawing language the shipped
// library is written in (see data/art/README.md for the statements).
#pragma once

#include "canvas.h"
#include "texture.h"

#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace morvane::art {

struct Line {
    QString file;
    int number = 0;
    QStringList tokens; // words; a quoted word keeps its spaces, "#" starts a comment
};

// One statement; a block statement (texture, picture, repeat, ...) holds the statements
// up to its "end", a row block (pixmap, letter) holds its rows verbatim.
struct Node {
    Line head;
    std::vector<Node> children;
    QStringList rows;
};

class RecipeError : public std::runtime_error {
  public:
    RecipeError(const Line& at, const QString& message);
};

std::vector<Node> parseRecipeText(const QString& file, const QString& text);
std::vector<Node> parseRecipeFile(const QString& path);

// Named colours, textures and pixel letters shared by every recipe.
class Definitions {
  public:
    // Takes a top-level "colour", "texture", "letter" or "motif" statement; false for any other.
    bool define(const Node& node);

    // A paint word: a colour name, #rrggbb, either of them with "@percent" to mix it in,
    // "+n"/"-n" to lighten or darken, or "clear" for see-through.
    Paint paint(const QString& word, const Line& at) const;
    Rgb colour(const QString& word, const Line& at) const;
    const Texture& texture(const QString& name, const Line& at) const;
    const QStringList* letter(QChar c) const;
    const std::vector<Node>& motif(const QString& name, const Line& at) const;

  private:
    std::map<QString, std::vector<Node>> m_motifs;
    std::map<QString, Rgb> m_colours;
    std::map<QString, Texture> m_textures;
    std::map<ushort, QStringList> m_letters;
};

int toNumber(const QString& word, const Line& at);
// Coordinates may use the drawing space's size: "w", "h", "w/2-3", "h-4".
int evaluate(const QString& word, int w, int h, const Line& at);
void expectArgs(const Line& line, int count); // at least count words after the keyword

// Runs drawing statements on a surface. seedKey makes the noise of each picture its own.
class Painter {
  public:
    Painter(const Definitions& defs, Surface& surface, QString seedKey);
    void run(const std::vector<Node>& statements);

  private:
    void runOne(const Node& node);
    int x(const Line& line, int i) const; // coordinate word i, shifted by the repeat offset
    int y(const Line& line, int i) const;
    int size(const Line& line, int i, bool horizontal) const;
    Paint paintArg(const Line& line, int i) const;
    std::uint64_t nextSeed();

    void fillBox(int x0, int y0, int w, int h, const Paint& p);
    void bevel(int x0, int y0, int w, int h, int n, const Paint& light, const Paint& dark);
    void gradient(int x0, int y0, int w, int h, const Paint& a, const Paint& b, bool across);
    void line(int u0, int v0, int u1, int v1, const Paint& p);
    void ellipse(int x0, int y0, int w, int h, const Paint& p, int hole);
    void gem(int x0, int y0, int w, int h, Rgb base);
    void polygon(const Paint& p, const std::vector<int>& points);
    void pixmap(int x0, int y0, const QStringList& rows, const Line& at);
    void write(int x0, int y0, const Paint& p, const QString& text, const Line& at);
    void outline(const Paint& p);
    void shadow(int dx, int dy, const Paint& p);
    void copy(int sx, int sy, int w, int h, int dx, int dy, bool flipX, bool flipY);

    const Definitions& m_defs;
    Surface& m_surface;
    QString m_seedKey;
    int m_seedCount = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_depth = 0;
    std::map<ushort, Paint> m_keys;
};

} // namespace morvane::art
