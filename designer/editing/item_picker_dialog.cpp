/*
 * Lets the user pick one item from the game client's art, with an enlarged preview and a caption
 * beside the grid. The grid widget holds the choice and the dialog keeps no copy: the preview, the
 * caption and the check on Ok all ask chosenItem(), where a negative number means nothing is
 * chosen. A client has to be given through setClient before there are items to show, and choose
 * then marks the starting item.
 */
#include "editing/item_picker_dialog.h"

#include "client/game_client.h"
#include "editing/client_art_widget.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// Side of the square preview in pixels, and the fixed width of the caption under it.
constexpr int kPreviewSide = 200;

// An item drawn large enough to judge, in whole steps so its pixels stay sharp, centred
// on a checker that shows its see-through parts.
QImage enlargedPreview(const QImage& picture)
{
    QImage tile = checkerTile(kPreviewSide, 10);
    // Returning the bare checker here also keeps the divisions below from meeting a width or
    // height of zero.
    if (picture.isNull())
        return tile;
    // The largest whole factor that fits both ways, held between 1 and 4: 44 x 44 gives 4 and is
    // drawn 176 x 176, while 30 x 90 gives 2. An oversized picture would give 0, which is raised
    // to 1.
    const int step = qBound(1, qMin(kPreviewSide / picture.width(), kPreviewSide / picture.height()), 4);
    QImage shown = blackSeeThrough(picture);
    // Too large on either side, the picture is shrunk in proportion instead: 250 x 100 becomes 200
    // x 80.
    if (picture.width() > kPreviewSide || picture.height() > kPreviewSide)
        shown = shown.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    else if (step > 1)
        shown = shown.scaled(shown.width() * step, shown.height() * step, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    QPainter p(&tile);
    p.drawImage((kPreviewSide - shown.width()) / 2, (kPreviewSide - shown.height()) / 2, shown);
    return tile;
}

} // namespace

ItemPickerDialog::ItemPickerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ItemPicker"));
    setWindowTitle(QStringLiteral("Select Item"));
    setModal(true);
    Items = new ClientArtWidget(ClientArtModel::Source::Items, this);
    Items->setObjectName(QStringLiteral("Items"));
    Preview = new PictureWidget(QStringLiteral("Preview"), this);
    Preview->setFixedSize(kPreviewSide, kPreviewSide);
    Number = new QLabel(this);
    Number->setObjectName(QStringLiteral("Number"));
    Number->setWordWrap(true);
    Number->setFixedWidth(kPreviewSide);
    OkButton = new QPushButton(QStringLiteral("&Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* side = new QVBoxLayout;
    side->addWidget(Preview);
    side->addWidget(Number);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Items, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);
    resize(720, 480);
    setTabOrder(Items->filter(), Items->decimal());
    setTabOrder(Items->decimal(), Items->grid());
    setTabOrder(Items->grid(), OkButton);
    setTabOrder(OkButton, CancelButton);

    connect(Items, &ClientArtWidget::chosen, this, &ItemPickerDialog::showChosen);
    // Activating an item takes the same path as the Ok button, so it passes the same check.
    connect(Items, &ClientArtWidget::activated, this, &ItemPickerDialog::okClick);
    connect(OkButton, &QPushButton::clicked, this, &ItemPickerDialog::okClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemPickerDialog::setClient(std::shared_ptr<const GameClient> client)
{
    m_client = std::move(client);
    // Reads m_client, since the parameter was moved from just above. A client without item art is
    // treated like no client, and the grid is then given null.
    const bool haveItems = m_client && m_client->items().form() != ItemArt::Form::None;
    Items->setClient(haveItems ? m_client : nullptr);
    Items->filter()->setEnabled(haveItems);
    if (!haveItems)
        Number->setText(QStringLiteral("No game client with item art: set its folder in the Options"));
    else
        showChosen();
}

void ItemPickerDialog::choose(int item)
{
    // The earlier pick is dropped before the new item is looked up.
    Items->grid()->clearSelection();
    Items->grid()->setCurrentIndex(QModelIndex());
    // The filter could hide it: the item the field names is always shown.
    if (Items->model()->rowOf(item) < 0)
        Items->filter()->clear();
    Items->choose(item);
    // Called directly, so the preview is brought up to date without counting on a signal from the
    // grid.
    showChosen();
}

int ItemPickerDialog::chosenItem() const
{
    return Items->chosenNumber();
}

void ItemPickerDialog::showChosen()
{
    const int item = chosenItem();
    const ArtFile* art = Items->model()->art();
    if (item < 0 || !art) {
        Preview->setPicture(enlargedPreview(QImage()));
        // Without art the caption is left alone, so the hint about the missing client stays
        // readable.
        if (art)
            Number->setText(QStringLiteral("%1 items shown").arg(Items->model()->rowCount()));
        return;
    }
    const QImage picture = art->picture(item);
    Preview->setPicture(enlargedPreview(picture));
    // Item 3834 with a 44 x 44 picture reads "Item 0xEFA (3834): 44 x 44".
    Number->setText(QStringLiteral("Item 0x%1 (%2): %3 x %4")
                        .arg(QString::number(item, 16).toUpper())
                        .arg(item)
                        .arg(picture.width())
                        .arg(picture.height()));
}

void ItemPickerDialog::okClick()
{
    // Accepting only with an item chosen means a caller that sees the dialog accepted can rely on
    // chosenItem() not being negative. Otherwise the dialog stays open, with a warning if
    // m_questions is set.
    if (chosenItem() < 0) {
        if (m_questions)
            m_questions->warning(this, QStringLiteral("Select an image please"));
        return;
    }
    accept();
}

} // namespace morvane
