// The picture picker's "Game client" view: every gump of the game client as a grid of
// thumbnails with their hexadecimal numbers, filtered by a typed number. Thumbnails are
// drawn only as they scroll into view and kept in a bounded cache.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;
class QListView;

namespace morvane {

class GameClient;

class ClientGumpsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kThumbnail = 64;
    explicit ClientGumpsModel(QObject* parent = nullptr);

    void setClient(std::shared_ptr<const GameClient> client);
    const GameClient* client() const { return m_client.get(); }
    // Keeps the gumps whose hexadecimal number starts with the text ("0x" and blanks
    // ignored, any letter case); an empty text keeps all.
    void setFilter(const QString& text);

    int gumpAt(int row) const;
    int rowOf(int gump) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Thumbnails drawn so far (for tests of the lazy loading).
    int thumbnailsDrawn() const { return m_drawn; }

private:
    QImage thumbnail(int gump) const;

    std::shared_ptr<const GameClient> m_client;
    std::vector<int> m_shown;
    mutable QCache<int, QImage> m_thumbnails{2000};
    mutable int m_drawn = 0;
};

class ClientGumpsWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClientGumpsWidget(QWidget* parent = nullptr);

    void setClient(std::shared_ptr<const GameClient> client);
    // The highlighted gump number, -1 when none.
    int chosenGump() const;
    void choose(int gump);

    QLineEdit* filter() const { return m_filter; }
    QListView* grid() const { return m_grid; }
    ClientGumpsModel* model() const { return m_model; }

Q_SIGNALS:
    void chosen();    // the highlight moved
    void activated(); // a gump was double-clicked

private:
    QLineEdit* m_filter;
    QListView* m_grid;
    ClientGumpsModel* m_model;
};

} // namespace morvane
