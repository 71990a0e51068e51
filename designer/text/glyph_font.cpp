#include "text/glyph_font.h"

#include "common/numbers.h"
#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

constexpr char CarriageReturn = 0x0D;
constexpr char EndOfFile = 0x1A;

// A length-prefixed string in a field of fieldSize bytes. A length byte larger than the
// field can hold is cut to the field: the characters after the field belong to other
// data, so reading on would only pick up pixel bytes or the next record.
QString fieldString(const char* field, int fieldSize)
{
    const int length = std::min(static_cast<int>(static_cast<uchar>(field[0])), fieldSize - 1);
    return QString::fromLatin1(field + 1, length);
}

// The colour a pixel byte asks for, or 0 for a byte that leaves the pixel as it was.
// Colour codes are accepted both as the digits "0" "1" "2" and as the byte values 0, 1,
// 2, so a font written either way loads.
QRgb pixelColour(char code)
{
    switch (code) {
    case '0':
    case 0:
        return GlyphFont::BackgroundColour;
    case '1':
    case 1:
        return GlyphFont::OutlineColour;
    case '2':
    case 2:
        return GlyphFont::FaceColour;
    default:
        return 0;
    }
}

} // namespace

QByteArray GlyphFont::filterTextMode(const QByteArray& fileBytes)
{
    QByteArray data;
    data.reserve(std::min(static_cast<int>(fileBytes.size()), MaxFileBytes));
    for (const char b : fileBytes) {
        if (b == EndOfFile || data.size() >= MaxFileBytes)
            break;
        if (b != CarriageReturn)
            data.append(b);
    }
    return data;
}

void GlyphFont::clear()
{
    m_strip = QImage();
    m_names.clear();
    m_advanceTexts.clear();
    m_advanceValues.clear();
    m_byFoldedName.clear();
    m_byLatin1Char.fill(-1); // no glyphs: no character has one
}

// A white strip, made in the memory of the last one when nothing else holds it: a font
// loaded again (a changed client file, every input of a fuzzing run) costs no new 188 KB
// picture, which the memory allocator would hand out and take back page by page.
void GlyphFont::freshStrip(QImage strip)
{
    if (strip.size() != QSize(StripWidth, StripHeight) || strip.format() != QImage::Format_RGB32 ||
        !strip.isDetached())
        strip = QImage(StripWidth, StripHeight, QImage::Format_RGB32);
    strip.fill(BackgroundColour);
    m_strip = std::move(strip);
}

void GlyphFont::load(const QString& path, const std::function<void()>& stripSized)
{
    QImage previous = std::exchange(m_strip, QImage());
    clear();
    // Only a regular file is read: a FIFO or a device would block or never end.
    QFile file;
    const FileRefusal refusal = openRegularFile(file, path);
    if (refusal == FileRefusal::Missing || refusal == FileRefusal::NotRegular)
        return;

    freshStrip(std::move(previous));
    if (stripSized)
        stripSized();

    // Read in pieces and filter as we go, so the memory taken is bounded by what the
    // reader can use, however large the file is. A file that exists but cannot be read
    // gives an empty font, like an empty file.
    QByteArray data;
    if (refusal == FileRefusal::None) {
        constexpr qint64 Piece = 64 * 1024;
        while (data.size() < MaxFileBytes) {
            const QByteArray piece = file.read(Piece);
            if (piece.isEmpty())
                break;
            const int end = piece.indexOf(EndOfFile);
            data += filterTextMode(end < 0 ? piece : piece.left(end));
            if (end >= 0)
                break;
        }
        data.truncate(MaxFileBytes);
    }
    decode(data);
}

void GlyphFont::loadBytes(const QByteArray& fileBytes)
{
    QImage previous = std::exchange(m_strip, QImage());
    clear();
    freshStrip(std::move(previous));
    decode(filterTextMode(fileBytes));
}

void GlyphFont::decode(const QByteArray& data)
{
    const int size = static_cast<int>(data.size());
    const char* bytes = data.constData();
    if (size < CountSize) {
        buildLookup();
        return;
    }

    // A negative count means no glyphs; a count larger than the records the file holds
    // is cut to the complete records present, so a damaged count never makes us reserve
    // or loop beyond the data.
    const qint32 declared = qFromLittleEndian<qint32>(bytes);
    const int available = (size - CountSize) / GlyphRecordSize;
    const int count = declared > 0 ? std::min<qint64>(declared, available) : 0;

    int pos = CountSize;
    m_names.reserve(count);
    uchar* stripBits = m_strip.bits();
    const qsizetype stride = m_strip.bytesPerLine();
    for (int k = 0; k < count; ++k, pos += GlyphRecordSize) {
        const char* record = bytes + pos;
        m_names.append(fieldString(record + ReservedSize, NameFieldSize));
        if (k >= StripGlyphs)
            continue; // names and advances only: the strip has no room for this cell
        const char* pixels = record + ReservedSize + NameFieldSize;
        const int left = CellPitch * k;
        for (int x = 0; x < CellWidth; ++x) {
            for (int y = 0; y < CellHeight; ++y) {
                if (const QRgb colour = pixelColour(pixels[x * CellHeight + y]))
                    reinterpret_cast<QRgb*>(stripBits + y * stride)[left + x] = colour;
            }
        }
    }

    // The advance records follow all the glyph records. When the glyph records were cut
    // short, the bytes left over are the start of a glyph record, not advances, so a
    // truncated file keeps its names and gets no advances.
    if (count == declared) {
        for (int k = 0; k < count && pos + AdvanceRecordSize <= size;
             ++k, pos += AdvanceRecordSize) {
            m_advanceTexts.append(fieldString(bytes + pos, AdvanceRecordSize));
        }
    }
    m_advanceValues.reserve(m_advanceTexts.size());
    for (const QString& text : std::as_const(m_advanceTexts)) {
        const std::optional<int> value = tryToInt(text);
        m_advanceValues.push_back(value && *value >= 0 && *value <= MaxAdvance ? *value : -1);
    }
    buildLookup();
}

void GlyphFont::buildLookup()
{
    m_byFoldedName.clear();
    for (int k = 0; k < m_names.size(); ++k) {
        const QString key = m_names[k].toCaseFolded();
        if (!m_byFoldedName.contains(key))
            m_byFoldedName.insert(key, k); // the first matching line wins
    }
    // The names of the single-byte characters are made once: a font is loaded again
    // whenever its file changes, and the names never do.
    static const std::array<QString, 256> foldedNames = [] {
        std::array<QString, 256> names;
        for (int c = 0; c < 256; ++c)
            names[c] = glyphName(QChar(c)).toCaseFolded();
        return names;
    }();
    for (int c = 0; c < 256; ++c)
        m_byLatin1Char[c] = m_byFoldedName.value(foldedNames[c], -1);
}

int GlyphFont::findGlyph(const QString& name) const
{
    return m_byFoldedName.value(name.toCaseFolded(), -1);
}

int GlyphFont::glyphFor(QChar c) const
{
    if (c.unicode() < m_byLatin1Char.size())
        return m_byLatin1Char[c.unicode()];
    return findGlyph(glyphName(c));
}

int GlyphFont::advance(int glyph) const
{
    if (glyph < 0 || glyph >= static_cast<int>(m_advanceValues.size()))
        return -1;
    return m_advanceValues[glyph];
}

QString GlyphFont::glyphName(QChar c)
{
    static const QString Suffix = QStringLiteral(".BMP");
    switch (c.unicode()) {
    case '<':
        return QStringLiteral("ALEFT") + Suffix;
    case '>':
        return QStringLiteral("AIGHT") + Suffix;
    case ':':
        return QStringLiteral("COLEN") + Suffix;
    case '"':
        return QStringLiteral("'D") + Suffix;
    case '.':
        return QStringLiteral("PERIOD") + Suffix;
    case '?':
        return QStringLiteral("QION") + Suffix;
    case '*':
        return QStringLiteral("STAR") + Suffix;
    case '/':
        return QStringLiteral("SLASH") + Suffix;
    case '\\':
        return QStringLiteral("SLASH2") + Suffix;
    default:
        break;
    }
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QLatin1Char('S') + QString(c) + Suffix;
    return QString(c) + Suffix;
}

} // namespace morvane
