/*
 * Shows the ids of a game client's art as a filterable grid with a thumbnail for each row. The
 * model keeps the ids that pass the filter in m_shown, and a row is just a position in that
 * vector, so a new client or filter resets the model and makes old rows meaningless. The view asks
 * data() for a row, which turns it into a gump number and draws or fetches its thumbnail. The
 * widget passes typed text to the model and puts the highlight back by gump number after the
 * reset.
 */
#include "editing/client_gumps_widget.h"

#include "client/game_client.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace morvane {

ClientGumpsModel::ClientGumpsModel(QObject* parent) : QAbstractListModel(parent) {}

void ClientGumpsModel::setClient(std::shared_ptr<const GameClient> client)
{
    beginResetModel();
    m_client = std::move(client);
    // Thumbnails are cached by gump number alone, so pictures of the previous client would turn up
    // under the same numbers if they were kept.
    m_thumbnails.clear();
    // Starts with the full list whatever filter was in force; the widget applies its filter text
    // again right after this call.
    m_shown = m_client ? m_client->art().ids() : std::vector<int>();
    endResetModel();
}

void ClientGumpsModel::setFilter(const QString& textIn)
{
    QString text = textIn.trimmed().toUpper();
    // The text is already upper case here, so "0x1f" arrives as "0X1F" and becomes "1F", which
    // keeps 1F, 1F0 to 1FF and 1F00 to 1FFF.
    if (text.startsWith(QLatin1String("0X")))
        text = text.mid(2);
    beginResetModel();
    m_shown.clear();
    if (m_client) {
        for (int id : m_client->art().ids())
            if (text.isEmpty() || QString::number(id, 16).toUpper().startsWith(text))
                m_shown.push_back(id);
    }
    endResetModel();
}

int ClientGumpsModel::gumpAt(int row) const
{
    // Also answers -1 for an invalid index, whose row is -1; data() relies on that.
    return row >= 0 && row < int(m_shown.size()) ? m_shown[std::size_t(row)] : -1;
}

int ClientGumpsModel::rowOf(int gump) const
{
    // The binary search needs m_shown in ascending order. Filtering keeps the order of
    // art().ids(), so those ids have to come sorted.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), gump);
    return it != m_shown.end() && *it == gump ? int(it - m_shown.begin()) : -1;
}

int ClientGumpsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, and an item has no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QImage ClientGumpsModel::thumbnail(int gump) const
{
    if (const QImage* held = m_thumbnails.object(gump))
        return *held;
    // See-through pixels show as a checker, as in a paint program.
    QImage tile(kThumbnail, kThumbnail, QImage::Format_RGB32);
    // Squares of 8 pixels: at (8, 0) the sum is 1 and gives grey, at (8, 8) it is 2 and gives
    // white.
    for (int y = 0; y < kThumbnail; ++y)
        for (int x = 0; x < kThumbnail; ++x)
            tile.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFFCCCCCC : 0xFFFFFFFF);
    QImage picture = m_client->art().picture(gump);
    ++m_drawn;
    if (!picture.isNull()) {
        // Larger pictures shrink and smaller ones keep their size: 200 x 100 becomes 64 x 32 and
        // is drawn 16 pixels down. The fast transformation picks pixels without blending, so pure
        // black stays pure black for the test below.
        QImage scaled =
            picture.width() > kThumbnail || picture.height() > kThumbnail
                ? picture.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::FastTransformation)
                : picture;
        // ARGB32 provides the alpha channel and makes each pixel one QRgb, which the cast of the
        // scan line depends on.
        QImage keyed = scaled.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0)
                    row[x] = 0;
        }
        QPainter p(&tile);
        p.drawImage((kThumbnail - keyed.width()) / 2, (kThumbnail - keyed.height()) / 2, keyed);
    }
    // The cache owns the new image and may delete it later, so callers get a copy and not the
    // pointer. A gump without a picture is cached too, as the bare checker.
    m_thumbnails.insert(gump, new QImage(tile));
    return tile;
}

QVariant ClientGumpsModel::data(const QModelIndex& index, int role) const
{
    const int gump = gumpAt(index.row());
    if (gump < 0 || !m_client)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(gump, 16).toUpper();
    case Qt::DecorationRole:
        return thumbnail(gump);
    case Qt::ToolTipRole: {
        // The tooltip reads the picture itself, because the thumbnail no longer tells the real
        // width and height.
        const QImage picture = m_client->art().picture(gump);
        return QStringLiteral("0x%1 (%2): %3 x %4")
            .arg(QString::number(gump, 16).toUpper())
            .arg(gump)
            .arg(picture.width())
            .arg(picture.height());
    }
    case Qt::UserRole:
        return gump;
    default:
        return QVariant();
    }
}

ClientGumpsWidget::ClientGumpsWidget(QWidget* parent) : QWidget(parent)
{
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("ClientFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Gump number (hexadecimal)"));
    m_filter->setClearButtonEnabled(true);
    m_model = new ClientGumpsModel(this);
    m_grid = new QListView(this);
    m_grid->setObjectName(QStringLiteral("ClientGumps"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    // One size for every cell: the view then asks only for what it shows, which is what
    // keeps 65,535 gumps smooth.
    m_grid->setUniformItemSizes(true);
    m_grid->setIconSize(QSize(ClientGumpsModel::kThumbnail, ClientGumpsModel::kThumbnail));
    m_grid->setGridSize(QSize(ClientGumpsModel::kThumbnail + 20, ClientGumpsModel::kThumbnail + 24));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setModel(m_model);

    auto* label = new QLabel(QStringLiteral("Find:"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(m_grid, 1);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Resetting the model drops the current index, so the gump number is read before the
        // filter changes and looked up again afterwards.
        const int keep = chosenGump();
        m_model->setFilter(text);
        if (keep >= 0)
            choose(keep);
        // A model reset clears the highlight without a currentChanged signal, so listeners would
        // miss a gump that the filter has just hidden.
        Q_EMIT chosen();
    });
    connect(m_grid, &QListView::doubleClicked, this, [this] { Q_EMIT activated(); });
    // Has to follow setModel(), which gives the view a new selection model.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Q_EMIT chosen(); });
}

void ClientGumpsWidget::setClient(std::shared_ptr<const GameClient> client)
{
    m_model->setClient(std::move(client));
    m_model->setFilter(m_filter->text());
}

int ClientGumpsWidget::chosenGump() const
{
    const QModelIndex current = m_grid->currentIndex();
    // The current index can remain after its item was deselected, so being current is not enough
    // to count as chosen.
    if (!current.isValid() || !m_grid->selectionModel()->isSelected(current))
        return -1;
    return m_model->gumpAt(current.row());
}

void ClientGumpsWidget::choose(int gump)
{
    const int row = m_model->rowOf(gump);
    // A gump the filter hides, or one the client lacks, leaves the highlight as it was.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

} // namespace morvane
