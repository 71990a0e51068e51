/*
 * Gathers the gump art, item art, hues and texts of one client folder behind one object and says
 * in one line what was found. Opening tries all four readers in turn, and finding something with
 * one of them is enough. The folder's stamp sits beside the readers' own checks, so files that
 * come or go are noticed as well as files rewritten. openGameClient turns a folder with nothing
 * into an Error, while openAgainIfChanged builds a second object and leaves the first untouched
 * for whoever still holds it.
 */
#include "client/game_client.h"

#include "common/error.h"

#include <QDir>
#include <QLocale>

namespace morvane {

bool GameClient::open(const QString& folder)
{
    close();
    m_folder = folder;
    // Taken before the files are opened, so a file that arrives during the opening makes the
    // folder differ from this stamp.
    m_folderStamp = FileStamp::of(folder);
    m_art.open(folder);
    m_items.open(folder);
    m_hues.open(folder);
    m_texts.open(folder);
    // The results of the four calls are not looked at; a folder with only a hues file still counts
    // as open.
    return isOpen();
}

void GameClient::close()
{
    m_folder.clear();
    m_folderStamp = FileStamp();
    m_art.close();
    m_items.close();
    m_hues.close();
    m_texts.close();
}

bool GameClient::changedOnDisk() const
{
    // A file added, removed or renamed in the folder moves the folder's own time.
    return FileStamp::of(m_folder) != m_folderStamp || m_art.changedOnDisk() || m_items.changedOnDisk() ||
           m_hues.changedOnDisk() || m_texts.changedOnDisk();
}

QString GameClient::summary() const
{
    // Thousands separated by commas whatever the user's locale, as the game's own
    // numbers are written.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    QStringList parts;
    if (m_art.form() != GumpArt::Form::None)
        parts.append(QStringLiteral("%1, %2 %3")
                         .arg(m_art.fileName(), c.toString(m_art.entryCount()),
                              m_art.entryCount() == 1 ? QStringLiteral("entry") : QStringLiteral("entries")));
    if (m_items.form() != ItemArt::Form::None)
        parts.append(QStringLiteral("%1, %2 %3")
                         .arg(m_items.fileName(), c.toString(m_items.itemCount()),
                              m_items.itemCount() == 1 ? QStringLiteral("item") : QStringLiteral("items")));
    if (m_hues.isOpen())
        parts.append(QStringLiteral("%1 %2 %3")
                         .arg(m_hues.fileName(), c.toString(m_hues.count()),
                              m_hues.count() == 1 ? QStringLiteral("hue") : QStringLiteral("hues")));
    if (m_texts.form() == ClilocTable::Form::Compressed)
        parts.append(m_texts.fileName() + QStringLiteral(" compressed"));
    else if (m_texts.form() == ClilocTable::Form::Plain)
        parts.append(QStringLiteral("%1 %2 %3")
                         .arg(m_texts.fileName(), c.toString(m_texts.count()),
                              m_texts.count() == 1 ? QStringLiteral("text") : QStringLiteral("texts")));
    if (parts.isEmpty())
        return QStringLiteral("No game client files found");
    return parts.join(QStringLiteral(", "));
}

std::shared_ptr<GameClient> openGameClient(const QString& folder)
{
    auto client = std::make_shared<GameClient>();
    if (!client->open(folder))
        throw Error(QStringLiteral("No game client files found in %1").arg(QDir::toNativeSeparators(folder)));
    return client;
}

std::shared_ptr<GameClient> openAgainIfChanged(const std::shared_ptr<GameClient>& client)
{
    // A null client passes straight through, so a null result can mean no client as well as a
    // folder that lost its files.
    if (!client || !client->changedOnDisk())
        return client;
    auto again = std::make_shared<GameClient>();
    return again->open(client->folder()) ? again : nullptr;
}

} // namespace morvane
