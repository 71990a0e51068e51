/*
 * Lists the art numbers that match a typed prefix and shows them as thumbnails to choose from.
 * Text typed in the filter box goes through refilter to the model's setFilter, which rebuilds the
 * list of shown numbers. Rows are positions in that list and may change with a filter, so the
 * widget remembers the highlight as a number and looks up its row after the rebuild. Pictures are
 * fetched when the view asks data for a row, and the finished thumbnails are cached by number.
 */
#include "editing/client_art_widget.h"

#include "client/game_client.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace morvane {

namespace {

// The digits a filter keeps and whether they are hexadecimal; nothing when the text is
// no number of that base.
std::optional<std::pair<QString, bool>> filterDigits(const QString& typed, bool hex)
{
    // Blanks inside the text go as well, so "0x 1f" is read as "0X1F".
    QString text = typed.simplified().remove(QLatin1Char(' ')).toUpper();
    if (text.startsWith(QLatin1String("0X"))) {
        hex = true;
        text = text.mid(2);
    } else if (text.startsWith(QLatin1Char('$'))) {
        hex = true;
        text = text.mid(1);
    } else if (text.size() > 1 && text.startsWith(QLatin1Char('0'))) {
        // A lone "0" does not come here and keeps the shown base, while "012" becomes hexadecimal
        // 12.
        hex = true;
    }
    // Numbers are shown without leading zeros.
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, so the next test refuses everything above
        // ASCII.
        const bool digit = c.isDigit() || (hex && c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit || c.unicode() > 0x7F)
            return std::nullopt;
    }
    // The text may be empty, also after a bare "0x" or "$". That is a valid prefix which matches
    // all numbers, whereas nullopt matches none.
    return std::make_pair(text, hex);
}

// Whether a filter says its base itself ("0x", "$", a leading 0) rather than taking the
// one the view shows.
bool filterNamesItsBase(const QString& typed)
{
    const QString text = typed.trimmed().toUpper();
    return text.startsWith(QLatin1String("0X")) || text.startsWith(QLatin1Char('$')) ||
           (text.size() > 1 && text.startsWith(QLatin1Char('0')));
}

} // namespace

// The colour follows the parity of the square's column plus its row: with squares of 8, pixel (8,
// 0) gives 1 and is grey, (8, 8) gives 2 and is white. `square` is a divisor and must not be 0.
QImage checkerTile(int side, int square)
{
    QImage tile(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            tile.setPixel(x, y, ((x / square + y / square) % 2) ? 0xFFCCCCCC : 0xFFFFFFFF);
    return tile;
}

QImage blackSeeThrough(const QImage& picture)
{
    // This format holds one QRgb per pixel, which the cast of the scan line relies on, and it has
    // an alpha channel.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        // The mask ignores alpha: 0xFF000000 becomes 0, fully transparent, while 0xFF000001 stays
        // as it is.
        for (int x = 0; x < keyed.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0)
                row[x] = 0;
    }
    return keyed;
}

ClientArtModel::ClientArtModel(Source source, QObject* parent) : QAbstractListModel(parent), m_source(source)
{
}

// setFilter and data test the result for null; thumbnail does not and relies on data having done
// so.
const ArtFile* ClientArtModel::art() const
{
    if (!m_client)
        return nullptr;
    if (m_source == Source::Items)
        return &m_client->items();
    return &m_client->art();
}

void ClientArtModel::setClient(std::shared_ptr<const GameClient> client)
{
    m_client = std::move(client);
    // The cache is keyed by number alone, so the former client's pictures would otherwise show up
    // under the new client's numbers.
    m_thumbnails.clear();
    setFilter(m_filter);
}

void ClientArtModel::setHexadecimal(bool on)
{
    if (on == m_hex)
        return;
    // Thumbnails do not depend on the base and stay cached; labels and matches do, so the filter
    // runs again.
    m_hex = on;
    setFilter(m_filter);
}

void ClientArtModel::setFilter(const QString& text)
{
    m_filter = text;
    // m_shown changes only between the begin and end of the reset, so the view drops its old rows.
    // The reset also clears the highlight, which the widget has to restore.
    beginResetModel();
    m_shown.clear();
    const auto digits = filterDigits(text, m_hex);
    if (const ArtFile* file = art(); file && digits) {
        const auto& [prefix, hex] = *digits;
        // The prefix is compared with the number as written in the filter's base: hexadecimal "1F"
        // keeps 1F, 1F0 and 1FA3, but not 21F.
        for (int number : file->numbers())
            if (prefix.isEmpty() || QString::number(number, hex ? 16 : 10).toUpper().startsWith(prefix))
                m_shown.push_back(number);
    }
    endResetModel();
}

int ClientArtModel::numberAt(int row) const
{
    return row >= 0 && row < int(m_shown.size()) ? m_shown[std::size_t(row)] : -1;
}

int ClientArtModel::rowOf(int number) const
{
    // The binary search needs m_shown in ascending order; setFilter keeps the order in which
    // numbers() gives them.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), number);
    return it != m_shown.end() && *it == number ? int(it - m_shown.begin()) : -1;
}

int ClientArtModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString ClientArtModel::label(int number) const
{
    return m_hex ? QString::number(number, 16).toUpper() : QString::number(number);
}

QImage ClientArtModel::thumbnail(int number) const
{
    if (const QImage* held = m_thumbnails.object(number))
        return *held;
    QImage tile = checkerTile(kThumbnail, 8);
    QImage picture = art()->picture(number);
    ++m_drawn;
    if (!picture.isNull()) {
        // Larger pictures shrink to fit and smaller ones keep their size. Fast scaling blends no
        // pixels, so black stays exactly black for blackSeeThrough.
        QImage scaled =
            picture.width() > kThumbnail || picture.height() > kThumbnail
                ? picture.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::FastTransformation)
                : picture;
        const QImage keyed = blackSeeThrough(scaled);
        QPainter p(&tile);
        // Centred on the tile: a picture of 128 x 64 is scaled to 64 x 32 and drawn at (0, 16).
        p.drawImage((kThumbnail - keyed.width()) / 2, (kThumbnail - keyed.height()) / 2, keyed);
    }
    // The cache owns the new image and may drop it later, so the caller gets its own copy. A null
    // picture is cached as a bare checker tile.
    m_thumbnails.insert(number, new QImage(tile));
    return tile;
}

QVariant ClientArtModel::data(const QModelIndex& index, int role) const
{
    const int number = numberAt(index.row());
    if (number < 0 || !art())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return label(number);
    case Qt::DecorationRole:
        return thumbnail(number);
    case Qt::ToolTipRole: {
        // Fetched again at full size, because the cached thumbnail may be scaled down and would
        // give the wrong measures.
        const QImage picture = art()->picture(number);
        return QStringLiteral("%1 0x%2 (%3): %4 x %5")
            .arg(m_source == Source::Items ? QStringLiteral("Item") : QStringLiteral("Gump"))
            .arg(QString::number(number, 16).toUpper())
            .arg(number)
            .arg(picture.width())
            .arg(picture.height());
    }
    case Qt::UserRole:
        return number;
    default:
        return QVariant();
    }
}

ClientArtWidget::ClientArtWidget(ClientArtModel::Source source, QWidget* parent) : QWidget(parent)
{
    const bool items = source == ClientArtModel::Source::Items;
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(items ? QStringLiteral("ItemFilter") : QStringLiteral("ClientFilter"));
    m_filter->setPlaceholderText(items ? QStringLiteral("Item number") : QStringLiteral("Gump number"));
    m_filter->setToolTip(QStringLiteral("The numbers that start with these digits; \"0x\" or a leading 0 "
                                        "makes them hexadecimal"));
    m_filter->setClearButtonEnabled(true);
    m_decimal = new QCheckBox(QStringLiteral("&Decimal"), this);
    m_decimal->setObjectName(items ? QStringLiteral("ItemDecimal") : QStringLiteral("ClientDecimal"));
    m_decimal->setToolTip(QStringLiteral("Show and find the numbers in decimal instead of hexadecimal"));
    m_model = new ClientArtModel(source, this);
    m_grid = new QListView(this);
    m_grid->setObjectName(items ? QStringLiteral("ClientItems") : QStringLiteral("ClientGumps"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    // One size for every cell: the view then asks only for what it shows, which is what
    // keeps 65,535 pictures smooth.
    m_grid->setUniformItemSizes(true);
    m_grid->setIconSize(QSize(ClientArtModel::kThumbnail, ClientArtModel::kThumbnail));
    // The extra 20 by 24 pixels leave room for the number under the picture.
    m_grid->setGridSize(QSize(ClientArtModel::kThumbnail + 20, ClientArtModel::kThumbnail + 24));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // This gives the view a new selection model, so it must come before the connection to
    // selectionModel below.
    m_grid->setModel(m_model);

    auto* label = new QLabel(QStringLiteral("F&ind:"), this);
    label->setBuddy(m_filter);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    top->addWidget(m_decimal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(m_grid, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &ClientArtWidget::refilter);
    connect(m_decimal, &QCheckBox::toggled, this, [this](bool on) {
        // Taken before the model is reset, which loses the highlight.
        const int keep = chosenNumber();
        // Digits typed in the other base would name other numbers: the filter starts
        // again, and the highlighted number stays highlighted.
        if (!filterNamesItsBase(m_filter->text())) {
            // Without the blocker, clearing the box would run refilter while the model still has
            // the old base.
            const QSignalBlocker block(m_filter);
            m_filter->clear();
        }
        m_model->setHexadecimal(!on);
        // setHexadecimal filtered with the text the model held before; this passes on what the box
        // holds now.
        m_model->setFilter(m_filter->text());
        if (keep >= 0)
            choose(keep);
        // A model reset clears the current index without currentChanged, so listeners would miss a
        // highlight that was not restored.
        Q_EMIT chosen();
    });
    connect(m_grid, &QListView::doubleClicked, this, [this] { Q_EMIT activated(); });
    connect(m_grid, &QListView::activated, this, [this] { Q_EMIT activated(); });
    // The model is reset by every filter; the selection model stays the same.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Q_EMIT chosen(); });
}

void ClientArtWidget::refilter()
{
    const int keep = chosenNumber();
    m_model->setFilter(m_filter->text());
    // If the new filter leaves the number out, choose finds no row and nothing is highlighted.
    if (keep >= 0)
        choose(keep);
    // One match is as good as chosen: typing its number is picking it.
    if (m_model->rowCount() == 1 && chosenNumber() < 0)
        m_grid->setCurrentIndex(m_model->index(0));
    Q_EMIT chosen();
}

void ClientArtWidget::setClient(std::shared_ptr<const GameClient> client)
{
    m_model->setClient(std::move(client));
}

int ClientArtWidget::chosenNumber() const
{
    // The current index can exist without being selected; only one that is both counts as chosen.
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || !m_grid->selectionModel()->isSelected(current))
        return -1;
    return m_model->numberAt(current.row());
}

void ClientArtWidget::choose(int number)
{
    // A number the filter hides has no row, and the highlight stays as it was.
    const int row = m_model->rowOf(number);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

} // namespace morvane
