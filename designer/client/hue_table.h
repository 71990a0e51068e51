// The game client's hues ("hues.mul"): groups of a 32-bit header and eight hues, each
// 32 colours of 15 bits, a table start, a table end and a 20-character name. Hue n of
// the game is entry n - 1. The file is read whole when opened; hues are decoded when
// asked for.
#pragma once

#include "client/mapped_file.h"

#include <QRgb>
#include <QString>
#include <array>
#include <optional>

namespace morvane {

struct ClientHue {
    std::array<quint16, 32> colours{};
    quint16 tableStart = 0;
    quint16 tableEnd = 0;
    QString name;
};

class HueTable {
public:
    static inline const QString kFileName = QStringLiteral("hues.mul");
    // The ramp entry the game paints text with: its font glyphs are white, and a hue
    // maps a pixel's intensity (31 for white) onto the ramp.
    static constexpr int kTextRampEntry = 31;

    // Opens the folder's hues file (name matched without regard to case).
    bool open(const QString& folder);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const;
    // True when the file on disk is no longer the one read.
    bool changedOnDisk() const { return m_file.changedOnDisk(); }

    // Number of whole hues in the file (a cut-off last group keeps its whole hues).
    int count() const;
    // Hue number n of the game (1 to count()); nothing for any other number.
    std::optional<ClientHue> hue(int n) const;
    // The colour the game gives text of hue n (ramp entry kTextRampEntry), widened.
    std::optional<QRgb> textColour(int n) const;

private:
    const uchar* hueData(int n) const;
    MappedFile m_file;
};

} // namespace morvane
