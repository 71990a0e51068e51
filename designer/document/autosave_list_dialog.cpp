/*
 * Shows the autosave copies of a folder in a three-column list and gives back the path of the
 * selected one. The constructor builds the widgets and ties the Open button to the current row;
 * showFolder then fills m_files and the list in the same order, and chosenPath uses the row number
 * to look up the file. A caller therefore runs showFolder before it asks for a path.
 */
#include "document/autosave_list_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane {

AutosaveListDialog::AutosaveListDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpenAutosave"));
    setWindowTitle(QStringLiteral("Open Autosave"));

    auto* hint = new QLabel(
        QStringLiteral("The copy opens as a new, unsaved project; the autosave stays as it is."), this);
    hint->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("AutosaveList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Saved"), QStringLiteral("Elements")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumSize(380, 200);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    m_open = buttons->button(QDialogButtonBox::Open);
    m_open->setObjectName(QStringLiteral("OpenButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Keeps Open disabled while no row is current, so the button cannot accept an empty choice.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { m_open->setEnabled(m_list->currentItem() != nullptr); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(hint);
    column->addWidget(m_list);
    column->addWidget(buttons);
}

void AutosaveListDialog::showFolder(const QString& folder)
{
    m_files = Autosave::list(folder);
    m_list->clear();
    for (const AutosaveFile& f : m_files) {
        // Constructing the item with the list as parent appends it, so row k shows m_files[k].
        // Sorting the widget on its own would break that match.
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QStringLiteral("Auto.%1").arg(f.index));
        item->setText(1, f.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        item->setText(2, QString::number(f.elementCount));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Set directly as well, because an empty folder may change no current item and so send no
    // signal, leaving the button enabled as it was created.
    m_open->setEnabled(m_list->currentItem() != nullptr);
}

QString AutosaveListDialog::chosenPath() const
{
    // With no current item the index is -1, which gives the empty path.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    return row >= 0 && row < m_files.size() ? m_files[row].path : QString();
}

} // namespace morvane
