// Writers of miniature game client folders for tests and the sample client: gump art
// and item art in the packed form and in the older index + art pair, and a hues file. They share no
// code with the readers (the name hash included), so a reader is checked against an
// independent account of the formats.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

namespace morvane::test {

// A picture's 15-bit colour at a pixel: the top five bits of each channel; black is 0,
// the see-through colour.
quint16 to15(QRgb pixel);

// The rows of a gump picture: per row a 32-bit start in 4-byte units from the rows'
// start, then runs of (15-bit colour, length). Equal neighbours share one run.
QByteArray gumpRows(const QImage& picture);

// The lookup3 hashlittle2 of a name with both seeds 0, the second result in the high
// half; an implementation of its own for checking the reader's.
std::uint64_t referenceNameHash(const QByteArray& name);
// "build/gumpartlegacymul/%08u.tga"
QByteArray referenceGumpName(int id);

struct PackedOptions {
    bool deflate = false;    // store entries deflated (compression 1)
    int tableCapacity = 100; // entries per table of the chain
    int headerLength = 0;    // bytes of entry header before each picture's data
};

// Writes folder/gumpartLegacyMUL.uop holding the pictures under their gump numbers.
void writePackedGumps(const QString& folder, const QMap<int, QImage>& gumps,
                      const PackedOptions& options = {});
// Writes folder/gumpidx.mul and folder/gumpart.mul; the index has entries 0..maxId
// (at least the highest gump number), -1 for the gumps that are not there.
void writeGumpPair(const QString& folder, const QMap<int, QImage>& gumps, int indexEntries = 0);

// One item's art entry: a 4-byte flag, 16-bit width and height, a table of 16-bit line
// starts in 16-bit words from the table's end, then per line runs of (x offset from the
// previous run's end, length, 15-bit pixels) up to a (0, 0) pair. Black pixels are left
// out (see-through); a visible colour that would be 0 in 15 bits is written as 1.
QByteArray itemArtEntry(const QImage& picture);
// itemArtEntry of every picture, under the same item numbers.
QMap<int, QByteArray> itemArtEntries(const QMap<int, QImage>& items);
// "build/artlegacymul/%08u.tga"
QByteArray referenceArtName(int entry);

// Writes folder/artLegacyMUL.uop holding the entries (bytes as given, damaged or not)
// under their item numbers (art entry 0x4000 + item).
void writePackedItems(const QString& folder, const QMap<int, QByteArray>& items,
                      const PackedOptions& options = {});
// Writes folder/artidx.mul and folder/art.mul; the index has entries 0 up to the highest
// item's (at least indexEntries), 0xFFFFFFFF for the entries that are not there.
void writeItemPair(const QString& folder, const QMap<int, QByteArray>& items, int indexEntries = 0);

using HueRamp = std::array<quint16, 32>;
// Writes folder/hues.mul: hue n is ramps[n - 1]; the last group is filled up with
// black hues. Names are "Hue n".
void writeHues(const QString& folder, const QVector<HueRamp>& ramps);

// One entry of a localised text file: its number, flag and UTF-8 text.
struct ClilocEntry {
    quint32 number = 0;
    quint8 flag = 0;
    QByteArray text;
};
// The plain form of Cliloc.enu: a 32-bit 2, a 16-bit 1, then per entry a 32-bit number,
// the flag byte, a 16-bit length and the text.
QByteArray clilocBytes(const QVector<ClilocEntry>& entries);
// Writes folder/Cliloc.enu in the plain form.
void writeCliloc(const QString& folder, const QVector<ClilocEntry>& entries);
// The entries of a readable list: one "NUMBER<tab>TEXT" per line, "#" lines and blank
// lines skipped, "\n" in a text standing for a line break. Throws std::runtime_error
// on a line without a number.
QVector<ClilocEntry> readClilocSource(const QByteArray& source);

} // namespace morvane::test
