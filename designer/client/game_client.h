// One game client folder as the designer uses it: its gump art, its item art, its
// hues and its localised texts, with a one-line account of what was found for the
// Options dialog and the command line.
#pragma once

#include "client/cliloc_table.h"
#include "client/gump_art.h"
#include "client/hue_table.h"
#include "client/item_art.h"

#include <QString>
#include <memory>

namespace morvane {

class GameClient {
public:
    // Opens what the folder has; false when it has no gump art, item art, hues or texts.
    bool open(const QString& folder);
    void close();
    const QString& folder() const { return m_folder; }
    bool isOpen() const
    {
        return m_art.form() != GumpArt::Form::None || m_items.form() != ItemArt::Form::None ||
               m_hues.isOpen() || m_texts.form() != ClilocTable::Form::None;
    }

    const GumpArt& art() const { return m_art; }
    const ItemArt& items() const { return m_items; }
    const HueTable& hues() const { return m_hues; }
    const ClilocTable& texts() const { return m_texts; }

    // True when a file the client was opened from changed on disk, or the folder gained
    // or lost files: it should be opened again (openAgainIfChanged).
    bool changedOnDisk() const;

    // "gumpartLegacyMUL.uop, 65,535 entries, artLegacyMUL.uop, 42,000 items, hues.mul
    // 3,000 hues, Cliloc.enu 1,234 texts" ("Cliloc.enu compressed" for a file whose
    // texts cannot be read); the parts not found are left out, and a folder with none
    // says so.
    QString summary() const;

private:
    QString m_folder;
    FileStamp m_folderStamp;
    GumpArt m_art;
    ItemArt m_items;
    HueTable m_hues;
    ClilocTable m_texts;
};

// A client folder opened for drawing. Throws "No game client files found in %s" when
// the folder has no gump art, item art or hues.
std::shared_ptr<GameClient> openGameClient(const QString& folder);

// The client again when its files changed on disk since it was opened (a patcher at
// work), so pictures come from the files as they are now: a new client of the same
// folder, or null when the folder no longer holds client files; client itself when
// nothing changed.
std::shared_ptr<GameClient> openAgainIfChanged(const std::shared_ptr<GameClient>& client);

} // namespace morvane
