/*
 * Holds one session's state together: settings, libraries, caches and the game client. Whenever
 * the client is replaced, the picture library gets the new one first, then the image index and the
 * draw cache are emptied, so the next redraw starts from the new client.
 */
#include "app/designer_session.h"

#include "client/game_client.h"
#include "common/profile_file.h"
#include "rendering/text_hues.h"

namespace morvane {

DesignerSession::DesignerSession() = default;
DesignerSession::~DesignerSession() = default;

void DesignerSession::reloadSettings()
{
    m_settings = Settings::read(ProfileFile(m_settingsPath));
}

void DesignerSession::setBaseFolder(const QString& folder)
{
    m_baseFolder = folder;
    m_library.setBase(folder);
    m_colourLibrary.setBase(folder);
}

void DesignerSession::applyGameClient()
{
    const QString folder = m_settings.gameClientFolder.trimmed();
    if (folder.isEmpty()) {
        m_gameClient.reset();
    } else if (!m_gameClient || m_gameClient->folder() != folder) {
        auto client = std::make_shared<GameClient>();
        // A folder that holds no client files draws as without a client; the Options
        // dialog says what it found there.
        m_gameClient = client->open(folder) ? client : nullptr;
    }
    m_library.setClient(m_gameClient);
    m_imageCache.emptyIndex();
    m_drawCache.clear();
}

bool DesignerSession::reopenChangedGameClient()
{
    // Getting the same pointer back means nothing changed, and both caches keep their contents.
    auto again = openAgainIfChanged(m_gameClient);
    if (again == m_gameClient)
        return false;
    m_gameClient = std::move(again);
    m_library.setClient(m_gameClient);
    m_imageCache.emptyIndex();
    m_drawCache.clear();
    return true;
}

QRgb DesignerSession::colourOfHue(const QString& hue)
{
    // Without an open client the hue table is null, which leaves the colour library and the hue
    // list to go by.
    m_textColour =
        textColourOfHue(m_colourLibrary, m_hueList, m_gameClient ? &m_gameClient->hues() : nullptr, hue);
    return m_textColour;
}

} // namespace morvane
