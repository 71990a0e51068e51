/*
 * Reads numbered hues straight from the open hues file. hueData turns a hue number into the place
 * of its bytes, and hue and textColour both start from it, giving nothing when it returns null.
 */
#include "client/hue_table.h"

#include "client/gump_art.h"
#include "client/gump_rows.h"

#include <QFileInfo>

namespace morvane {

namespace {
constexpr qint64 kGroupHeader = 4;
// 64 bytes of colours, 2 + 2 for the table's start and end and 20 for the name make 88; a group is
// 4 + 8 * 88 = 708.
constexpr qint64 kHueSize = 32 * 2 + 2 + 2 + 20;
constexpr qint64 kGroupSize = kGroupHeader + 8 * kHueSize;
} // namespace

bool HueTable::open(const QString& folder)
{
    close();
    const QString path = findClientFile(folder, kFileName);
    return !path.isEmpty() && m_file.open(path);
}

QString HueTable::fileName() const
{
    return QFileInfo(m_file.path()).fileName();
}

int HueTable::count() const
{
    const qint64 size = m_file.size();
    const qint64 groups = size / kGroupSize;
    const qint64 rest = size % kGroupSize;
    // A file of 1,000 bytes is one group and 292 over; less the header, 288 bytes hold three more
    // hues, 11 in all.
    const qint64 tail = rest > kGroupHeader ? (rest - kGroupHeader) / kHueSize : 0;
    return int(qMin<qint64>(groups * 8 + tail, 0x7FFFFFFF));
}

const uchar* HueTable::hueData(int n) const
{
    if (n < 1 || n > count())
        return nullptr;
    const qint64 entry = n - 1;
    // Hue 10 is entry 9, the second of group 1: 708 + 4 + 88 = 800.
    const qint64 at = (entry / 8) * kGroupSize + kGroupHeader + (entry % 8) * kHueSize;
    return m_file.holds(at, kHueSize) ? m_file.data() + at : nullptr;
}

std::optional<ClientHue> HueTable::hue(int n) const
{
    const uchar* p = hueData(n);
    if (!p)
        return std::nullopt;
    ClientHue h;
    for (int i = 0; i < 32; ++i)
        h.colours[std::size_t(i)] = readU16(p + 2 * i);
    h.tableStart = readU16(p + 64);
    h.tableEnd = readU16(p + 66);
    const char* name = reinterpret_cast<const char*>(p + 68);
    // A name may fill all 20 bytes without a closing zero, so the length is bounded.
    h.name = QString::fromLatin1(name, int(qstrnlen(name, 20)));
    return h;
}

std::optional<QRgb> HueTable::textColour(int n) const
{
    const uchar* p = hueData(n);
    if (!p)
        return std::nullopt;
    return widen15(readU16(p + 2 * kTextRampEntry));
}

} // namespace morvane
