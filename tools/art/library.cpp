// The shipped image library as the generator draws it.
#include "library.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

namespace morvane::art {

namespace {

bool isHex(const QString& word) {
    // all_of is true for an empty range, so an empty word has to be refused separately.
    if (word.isEmpty()) return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F');
    });
}

// Gump pictures are named by their art number as the importer writes it: upper-case
// hexadecimal without leading zeros.
QString artNumber(const QString& word, const Line& at) {
    // Eight digits fit in 32 bits, so the conversion to a number for items can't overflow.
    if (!isHex(word) || word.size() > 8)
        throw RecipeError(at, QString("\"%1\" is not a hexadecimal art number").arg(word));
    QString upper = word.toUpper();
    // A lone "0" is allowed, but "0E14" is refused: it would name the same number as "E14" under a
    // second file name.
    if (upper.size() > 1 && upper.startsWith('0'))
        throw RecipeError(at, QString("\"%1\": art numbers have no leading zeros").arg(word));
    return upper;
}

// sizeArg is the token with the width, and the height follows it: 2 for pictures and items, 4 for
// buttons, which name two art numbers first. The caller must have checked that both tokens exist.
// Pixels the recipe does not paint stay see-through.
Canvas drawPicture(const Node& node, const Definitions& defs, int sizeArg, const QString& key) {
    const Line& l = node.head;
    const int w = toNumber(l.tokens[sizeArg], l), h = toNumber(l.tokens[sizeArg + 1], l);
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        throw RecipeError(l, "a picture is 1 to 4096 pixels wide and high");
    Canvas canvas(w, h);
    Surface surface(canvas, Transform{});
    Painter painter(defs, surface, key);
    painter.run(node.children);
    return canvas;
}

} // namespace

// Parses the recipes, collects the definitions, then draws the rest in file order. Nothing is
// written to disk here, and a bad recipe ends the whole run with an exception.
DrawnLibrary drawLibrary(const QString& recipeFolder) {
    QDir dir(recipeFolder);
    if (!dir.exists())
        throw std::runtime_error(QString("no recipe folder %1").arg(recipeFolder).toStdString());
    QStringList files = dir.entryList({"*.txt"}, QDir::Files);
    std::sort(files.begin(), files.end()); // plain code order, whatever the locale
    std::vector<Node> nodes;
    for (const QString& name : files) {
        auto more = parseRecipeFile(dir.filePath(name));
        nodes.insert(nodes.end(), more.begin(), more.end());
    }

    // Colours, textures and letters first, so a recipe may use what a later file defines.
    Definitions defs;
    // Points into nodes, which must not grow or be reordered from here on.
    std::vector<const Node*> art;
    for (const Node& node : nodes)
        if (!defs.define(node)) art.push_back(&node);

    DrawnLibrary library;
    std::set<QString> names; // the library is case-blind, so names clash regardless of case
    // Called before drawing, so a clash is reported at the second recipe without drawing it. The
    // lower-case form serves for comparing; the path keeps its spelling.
    auto claim = [&](const QString& path, const Line& at) {
        if (!names.insert(path.toLower()).second)
            throw RecipeError(at, QString("%1 is drawn twice").arg(path));
    };
    for (const Node* node : art) {
        const Line& l = node->head;
        const QString& k = l.tokens[0];
        if (k == "picture") {
            expectArgs(l, 3);
            const QString path = "DATA/" + artNumber(l.tokens[1], l) + ".bmp";
            claim(path, l);
            library.pictures.push_back(
                {DrawnPicture::Gump, path, drawPicture(*node, defs, 2, "picture " + path)});
        } else if (k == "item") {
            // Item art, for the sample game client only: item numbers run to BFFF.
            expectArgs(l, 3);
            const QString number = artNumber(l.tokens[1], l);
            if (number.toUInt(nullptr, 16) > 0xBFFF)
                throw RecipeError(l, "item numbers run from 0 to BFFF");
            const QString path = "items/" + number;
            claim(path, l);
            library.pictures.push_back(
                {DrawnPicture::Item, path, drawPicture(*node, defs, 2, "item " + number)});
        } else if (k == "button") {
            expectArgs(l, 5);
            const QString& name = l.tokens[1];
            // A slash in the name would put the files in a folder other than DATA/buttons, which
            // is the one writeLibrary creates.
            if (name.isEmpty() || name.contains('/') || name.contains('\\'))
                throw RecipeError(l, "a button name is a plain file name");
            const QString up = artNumber(l.tokens[2], l), down = artNumber(l.tokens[3], l);
            const QString path = "DATA/buttons/" + name + ".bmp";
            claim(path, l);
            library.pictures.push_back(
                {DrawnPicture::Button, path, drawPicture(*node, defs, 4, "button " + name)});
            // The text beside the picture names the art for up and down, one per line: E14 and E15
            // give "E14\r\nE15\r\n".
            library.texts.emplace_back("DATA/buttons/" + name + ".CS",
                                       (up + "\r\n" + down + "\r\n").toLatin1());
        } else if (k == "frame") {
            const FrameRecipe recipe = readFrame(*node, defs);
            const QString preview = "DATA/resizepic/" + recipe.number + ".bmp";
            // Claiming the preview covers the nine parts too, since their names differ from it
            // just by the part digit in front and the ending.
            claim(preview, l);
            DrawnFrame frame{recipe.number, drawFrameParts(recipe, defs)};
            library.pictures.push_back(
                {DrawnPicture::FramePreview, preview, drawFramePreview(recipe, frame.parts)});
            // The digit goes before the number: part 3 of frame E14 is "3E14.bm". The parts are
            // copied here, before the frame is moved into the library below.
            for (int k = 0; k < 9; ++k)
                library.pictures.push_back(
                    {DrawnPicture::FramePart,
                     "DATA/resizepic/" + QString::number(k) + recipe.number + ".bm",
                     frame.parts[std::size_t(k)]});
            library.frames.push_back(std::move(frame));
        } else {
            throw RecipeError(l, QString("unknown recipe \"%1\"").arg(k));
        }
    }
    return library;
}

// Writes into an existing or new folder, replacing files of the same name. It stops at the first
// failure and leaves what was already written.
void writeLibrary(const DrawnLibrary& library, const QString& appFolder) {
    QDir app(appFolder);
    for (const char* sub : {"DATA/buttons", "DATA/resizepic", "AutoSave"})
        if (!app.mkpath(sub))
            throw std::runtime_error(
                QString("Cannot create file %1").arg(app.filePath(sub)).toStdString());
    for (const DrawnPicture& p : library.pictures) {
        // Items have no place in the program's folder, and their paths carry no file ending.
        if (p.kind == DrawnPicture::Item) continue;
        const QString path = app.filePath(p.path);
        // Frame parts end in ".bm", so the format is named rather than guessed.
        if (!p.picture.toImage().save(path, "BMP"))
            throw std::runtime_error(QString("Cannot create file %1").arg(path).toStdString());
    }
    for (const auto& [relative, bytes] : library.texts) {
        QFile f(app.filePath(relative));
        // A short write, as on a full disk, counts as a failure as well.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error(
                QString("Cannot create file %1").arg(f.fileName()).toStdString());
    }
}

namespace {

// Places pictures left to right in rows, like words on a page.
class SheetLayout {
  public:
    explicit SheetLayout(int width) : m_width(width) {}
    void newRow(int gap) {
        // Does nothing while the row is empty, so the first group gets no gap above it and
        // repeated calls leave no blank rows.
        if (m_x > kPad) {
            m_y += m_rowHeight + gap;
            m_x = kPad;
            m_rowHeight = 0;
        }
    }
    std::pair<int, int> place(int w, int h) {
        // Room for the right margin is part of the test: at x = 1100 a picture 95 wide needs 1205,
        // so on a sheet of 1200 it starts a new row.
        if (m_x + w + kPad > m_width) newRow(kPad);
        const std::pair<int, int> at{m_x, m_y};
        m_x += w + kPad;
        m_rowHeight = std::max(m_rowHeight, h);
        return at;
    }
    // Includes the row still being filled, so it is final only after the last picture has been
    // placed.
    int height() const { return m_y + m_rowHeight + kPad; }

  private:
    static constexpr int kPad = 10;
    int m_width;
    int m_x = kPad;
    int m_y = kPad;
    int m_rowHeight = 0;
};

// The checks go down first and the picture is drawn keyed over them, so its see-through pixels
// show up as checks.
void drawChecked(Canvas& sheet, const Canvas& picture, int x0, int y0) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Squares of six pixels: (0, 0) is light, (6, 0) dark and (6, 6) light again.
            const bool dark = ((x / 6) + (y / 6)) % 2 != 0;
            sheet.set(x0 + x, y0 + y, dark ? Rgb{92, 96, 104} : Rgb{128, 132, 140});
        }
    sheet.drawKeyed(picture, x0, y0);
}

} // namespace

Canvas contactSheet(const DrawnLibrary& library) {
    // Holds either a pointer to a picture of the library or a canvas made here. The pointer is
    // null for the latter, since a pointer to its own canvas would go stale when the vector grows.
    struct Item {
        const Canvas* picture;
        Canvas owned;
        bool startsRow;
    };
    std::vector<Item> items;
    // Frame parts are left out of this list because they appear below, pulled apart frame by
    // frame.
    for (const DrawnPicture::Kind kind :
         {DrawnPicture::Gump, DrawnPicture::Button, DrawnPicture::FramePreview, DrawnPicture::Item}) {
        bool first = true;
        for (const DrawnPicture& p : library.pictures) {
            if (p.kind != kind) continue;
            items.push_back({&p.picture, {}, first});
            first = false;
        }
    }
    for (const DrawnFrame& f : library.frames) {
        // The nine parts pulled apart by a small gap, then the frame at two sizes.
        const int gap = 3;
        const int w = f.parts[0].width() + f.parts[1].width() + f.parts[2].width() + 2 * gap;
        const int h = f.parts[0].height() + f.parts[3].height() + f.parts[6].height() + 2 * gap;
        Canvas exploded(w, h);
        for (int k = 0; k < 9; ++k) {
            // The offset adds up the parts before this one, columns from the top row and rows from
            // the left column: part 5 sits after two widths and two gaps, and below one height and
            // one gap.
            int x = 0, y = 0;
            for (int c = 0; c < k % 3; ++c)
                x += f.parts[std::size_t(c)].width() + gap;
            for (int r = 0; r < k / 3; ++r)
                y += f.parts[std::size_t(r * 3)].height() + gap;
            exploded.drawOpaque(f.parts[std::size_t(k)], x, y);
        }
        // The address tells the first frame, which works because f refers to the element itself;
        // it alone starts a new row.
        items.push_back({nullptr, exploded, &f == &library.frames.front()});
        items.push_back({nullptr, assembleFrame(f.parts, 236, 150), false});
        items.push_back({nullptr, assembleFrame(f.parts, 101, 67), false});
    }
    const int width = 1200;
    SheetLayout layout(width);
    std::vector<std::pair<int, int>> at;
    // Places the pictures before any drawing, because the sheet's height is known only afterwards.
    // Entry i of at belongs to items[i].
    for (Item& item : items) {
        const Canvas& c = item.picture ? *item.picture : item.owned;
        if (item.startsRow) layout.newRow(20);
        at.push_back(layout.place(c.width(), c.height()));
    }
    Canvas sheet(width, layout.height());
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.set(x, y, Rgb{46, 50, 58});
    for (std::size_t i = 0; i < items.size(); ++i)
        drawChecked(sheet, items[i].picture ? *items[i].picture : items[i].owned, at[i].first,
                    at[i].second);
    return sheet;
}

} // namespace morvane::art
