// What the designer works on apart from its windows: the document, the live settings,
// the picture and colour libraries with their caches, the game client and the state a
// redraw reads. Holds no widgets, so tests drive it directly.
#pragma once

#include "document/document.h"
#include "editing/document_editor.h"
#include "hues/colour_library.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"
#include "settings/settings.h"

#include <QRgb>
#include <QStringList>
#include <memory>

namespace morvane {

class GameClient;

class DesignerSession {
public:
    DesignerSession();
    ~DesignerSession();
    DesignerSession(const DesignerSession&) = delete;
    DesignerSession& operator=(const DesignerSession&) = delete;

    // The element list, file, current page, selection and undo history.
    Document& document() { return m_document; }
    const Document& document() const { return m_document; }
    // The document commands over the document and its selection.
    DocumentEditor& editor() { return m_editor; }
    const DocumentEditor& editor() const { return m_editor; }

    // The live settings and the file they are read from and written to.
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    const QString& settingsPath() const { return m_settingsPath; }
    void setSettingsPath(const QString& path) { m_settingsPath = path; }
    // Reads the settings file anew (a missing file gives every default).
    void reloadSettings();

    // The help document opened by Help > "Help".
    const QString& helpPath() const { return m_helpPath; }
    void setHelpPath(const QString& path) { m_helpPath = path; }

    // The working directory at start-up followed by "/"; the picture and colour
    // libraries are read below it.
    const QString& baseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString& folder);

    ImageLibrary& library() { return m_library; }
    const ImageLibrary& library() const { return m_library; }
    ImageCache& imageCache() { return m_imageCache; }
    // The redraw decision: the list as last composed, the last picture, the draw time.
    DrawCache& drawCache() { return m_drawCache; }
    const DrawCache& drawCache() const { return m_drawCache; }
    ColourLibrary& colourLibrary() { return m_colourLibrary; }
    // The hue list of the colour library, in the order the colour picker shows it.
    QStringList& hueList() { return m_hueList; }
    const QStringList& hueList() const { return m_hueList; }
    // The export's holders of texts and buttons.
    SphereExport& exporter() { return m_exporter; }

    // The game client of the settings' "Game Client" folder, when one is set and found.
    const std::shared_ptr<GameClient>& gameClient() const { return m_gameClient; }
    // Opens the settings' client folder (or drops the client when none is set), and
    // makes the next redraw compose anew.
    void applyGameClient();
    // Opens the client again when its files changed on disk since it was opened (a
    // patcher rewriting it while the designer runs), and then makes the next redraw
    // compose anew; true when it did.
    bool reopenChangedGameClient();

    // Which kinds of element the page shows.
    ShowFlags& showFlags() { return m_showFlags; }
    const ShowFlags& showFlags() const { return m_showFlags; }

    // The colour of the hue given last to a text (the colour picker's preview reads it).
    QRgb& textColour() { return m_textColour; }
    // The colour the game gives a text of that hue; it becomes the text colour.
    QRgb colourOfHue(const QString& hue);

    // An element is being dragged: the page is composed without it.
    bool isDragging() const { return m_dragging; }
    void setDragging(bool on) { m_dragging = on; }

    // The designer is closing (or an update takes over): nothing is drawn any more.
    bool isShuttingDown() const { return m_shuttingDown; }
    void setShuttingDown() { m_shuttingDown = true; }

private:
    Document m_document;
    DocumentEditor m_editor{m_document};
    Settings m_settings;
    QString m_settingsPath;
    QString m_helpPath;
    QString m_baseFolder;
    ImageLibrary m_library;
    ImageCache m_imageCache;
    DrawCache m_drawCache;
    ColourLibrary m_colourLibrary{QString()};
    QStringList m_hueList;
    SphereExport m_exporter;
    std::shared_ptr<GameClient> m_gameClient;
    ShowFlags m_showFlags;
    QRgb m_textColour = 0xFF000000;
    bool m_dragging = false;
    bool m_shuttingDown = false;
};

} // namespace morvane
