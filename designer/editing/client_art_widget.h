// The game client's art as a grid of thumbnails with their numbers, filtered by a typed
// number: the picture picker's "Game client" view over the gumps, and the item picker
// over the items. Thumbnails are drawn only as they scroll into view and kept in a
// bounded cache.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListView;

namespace morvane {

class ArtFile;
class GameClient;

// A square of that side in a light checker of squares of `square` pixels, the ground on
// which see-through pixels show, as in a paint program.
QImage checkerTile(int side, int square);
// The client's picture with its black, see-through pixels made transparent.
QImage blackSeeThrough(const QImage& picture);

class ClientArtModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Source { Gumps, Items };
    static constexpr int kThumbnail = 64;
    explicit ClientArtModel(Source source, QObject* parent = nullptr);

    Source source() const { return m_source; }
    void setClient(std::shared_ptr<const GameClient> client);
    const GameClient* client() const { return m_client.get(); }
    // The art of the client this model shows; null without a client.
    const ArtFile* art() const;

    // Numbers shown and filtered in hexadecimal (the default) or decimal.
    void setHexadecimal(bool on);
    bool hexadecimal() const { return m_hex; }
    // Keeps the numbers that start with the typed digits, read in the shown base; "0x",
    // or a leading 0 as the server reads art numbers, makes them hexadecimal whatever
    // the base. Blanks and letter case do not count; an empty text keeps all, a text
    // that is no number keeps none.
    void setFilter(const QString& text);

    int numberAt(int row) const;
    int rowOf(int number) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Thumbnails drawn so far (for tests of the lazy loading).
    int thumbnailsDrawn() const { return m_drawn; }

private:
    QImage thumbnail(int number) const;
    QString label(int number) const;

    Source m_source;
    bool m_hex = true;
    QString m_filter;
    std::shared_ptr<const GameClient> m_client;
    std::vector<int> m_shown;
    mutable QCache<int, QImage> m_thumbnails{2000};
    mutable int m_drawn = 0;
};

class ClientArtWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClientArtWidget(ClientArtModel::Source source, QWidget* parent = nullptr);

    void setClient(std::shared_ptr<const GameClient> client);
    // The highlighted number, -1 when none.
    int chosenNumber() const;
    void choose(int number);

    QLineEdit* filter() const { return m_filter; }
    QCheckBox* decimal() const { return m_decimal; }
    QListView* grid() const { return m_grid; }
    ClientArtModel* model() const { return m_model; }

Q_SIGNALS:
    void chosen();    // the highlight moved
    void activated(); // a picture was double-clicked or Enter pressed on it

private:
    void refilter();

    QLineEdit* m_filter;
    QCheckBox* m_decimal;
    QListView* m_grid;
    ClientArtModel* m_model;
};

} // namespace morvane
