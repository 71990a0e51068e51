/*
 * Imports a dialog from a script in two steps: Browse reads the chosen file and lists its dialogs,
 * and Import runs SphereImport on the path and name held in the two edit fields. Choosing a file,
 * asking, showing errors, replacing the document and redrawing go through hooks that are tested
 * before each call, so an unset one is skipped. Errors from listing a file go to ListBox1; those
 * thrown during an import go to showError.
 */
#include "scripts/import_dialog.h"

#include "common/error.h"
#include "scripts/sphere_import.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace morvane {

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm14"));
    setWindowTitle(QStringLiteral("Import (55i - 99g only)"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Edit1 = new QLineEdit(QStringLiteral("Sphere Script to open"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("Browse"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Edit2 = new QLineEdit(QStringLiteral("Name of Dialog"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button2 = new QPushButton(QStringLiteral("Import"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Close"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // A long message wraps within the list, so it is read whole without scrolling
    // sideways.
    ListBox1->setWordWrap(true);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_dialogList = new QListWidget(this);
    m_dialogList->setObjectName(QStringLiteral("DialogList"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label("Label1", "Sphere File"), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(label("Label5", "Dialogs in file"), 1, 0, Qt::AlignTop);
    grid->addWidget(m_dialogList, 1, 1, 1, 2);
    grid->addWidget(label("Label2", "Dialog name"), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(Button2, 2, 2);
    grid->addWidget(label("Label3", "File scan"), 3, 0);
    grid->addWidget(ProgressBar1, 3, 1);
    grid->addWidget(Button3, 3, 2);
    grid->addWidget(label("Label4", "Errors"), 4, 0, Qt::AlignTop);
    grid->addWidget(ListBox1, 4, 1, 1, 2);
    // Measured once the grid is filled, since sizeHint() depends on its contents. The window is at
    // least 480 by 380 and grows when the widgets need more.
    setFixedSize(QSize(480, 380).expandedTo(sizeHint()));

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    // The name comes from the item's data because its visible text also carries the element count.
    // The item is null when nothing is current, as after a clear; Edit2 then keeps its text, which
    // listDialogs() compares with the new names.
    connect(m_dialogList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            Edit2->setText(item->data(Qt::UserRole).toString());
    });
    // The activated item is already the current one, so the handler above has put its name into
    // Edit2 before the import reads it.
    connect(m_dialogList, &QListWidget::itemActivated, this, [this] { Button2Click(); });
}

void ImportDialog::Button1Click()
{
    if (!chooseFile)
        return;
    const QString path = chooseFile(kFilter);
    // An empty path means no file was chosen; the earlier path and list stay.
    if (path.isEmpty())
        return;
    Edit1->setText(path);
    listDialogs();
}

void ImportDialog::listDialogs()
{
    // Both lists are emptied before the file is read, so a failed read leaves no dialogs of the
    // previous file on offer.
    m_dialogList->clear();
    ListBox1->clear();
    std::vector<ScriptDialog> dialogs;
    try {
        dialogs = SphereImport::listDialogs(SphereImport::readScript(Edit1->text()));
    } catch (const Error& e) {
        ListBox1->addItem(e.message());
        return;
    }
    QListWidgetItem* named = nullptr;
    for (const ScriptDialog& dialog : dialogs) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2 elements)").arg(dialog.name).arg(dialog.elements), m_dialogList);
        item->setData(Qt::UserRole, dialog.name);
        // Letter case is ignored, and among several matches the first one wins.
        if (!named && dialog.name.compare(Edit2->text().trimmed(), Qt::CaseInsensitive) == 0)
            named = item;
    }
    if (dialogs.empty())
        ListBox1->addItem(SphereImport::resultMessage(ImportResult::NoDialog, QString()));
    // The name typed before stays when the script has that dialog; otherwise the first
    // dialog is picked.
    if (!named)
        named = m_dialogList->item(0);
    // item(0) is null for an empty list, hence this second test. Making an item current fires the
    // handler that fills Edit2, so a typed name takes on the script's spelling.
    if (named)
        m_dialogList->setCurrentItem(named);
}

QString ImportDialog::addButtonsQuestion(const std::vector<NewButtonEntry>& entries)
{
    constexpr std::size_t kListed = 20;
    QStringList pairs;
    // Art numbers are shown in upper-case hexadecimal without a prefix: up 255 and down 256 read
    // "FF 100".
    for (std::size_t k = 0; k < entries.size() && k < kListed; ++k)
        pairs.append(QStringLiteral("%1 %2").arg(QString::number(entries[k].up, 16).toUpper(),
                                                 QString::number(entries[k].down, 16).toUpper()));
    // Keeps the question box to a bounded height: 23 entries show 20 pairs and "... and 3 more".
    if (entries.size() > kListed)
        pairs.append(QStringLiteral("... and %1 more").arg(entries.size() - kListed));
    return QStringLiteral("The library has no button with these art numbers (up, down):\n\n%1\n\n"
                          "Add a library entry for each? With No the buttons keep their art numbers in "
                          "the project and the library is not changed.")
        .arg(pairs.join(QLatin1Char('\n')));
}

void ImportDialog::Button2Click()
{
    ListBox1->clear();
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    if (!library)
        return;
    // A new importer for each run, so errors and button entries of an earlier import do not carry
    // over.
    SphereImport import(*library);
    ImportResult result;
    try {
        result = import.run(Edit1->text(), Edit2->text(), [this](int position, int maximum) {
            // A maximum below zero is raised to 0; Qt shows a range of 0 to 0 as a busy indicator.
            ProgressBar1->setRange(0, qMax(0, maximum));
            ProgressBar1->setValue(position);
        });
    } catch (const Error& e) {
        // A library lookup that failed leaves the document as it was.
        if (showError)
            showError(e.message());
        return;
    }
    // Listed whatever the result, so an import that did not complete still shows its messages
    // while the document is kept.
    ListBox1->addItems(import.errors());
    if (result == ImportResult::Complete) {
        try {
            // The question comes before replaceDocument, so an error thrown while adding the
            // entries returns with the old document in place. Declining, or having no hook to ask
            // with, skips the adding and the import goes on.
            if (!import.newButtonEntries().empty() && askAddButtons &&
                askAddButtons(addButtonsQuestion(import.newButtonEntries())))
                ListBox1->addItems(import.addNewButtonEntries(*library));
        } catch (const Error& e) {
            // The document stays as it was when its buttons' pictures cannot be written.
            if (showError)
                showError(e.message());
            return;
        }
        // With nothing to report the dialog closes at once; otherwise it stays open on
        // the list of what was not imported, which the user would not see after it closed.
        if (import.errors().isEmpty())
            accept();
        if (replaceDocument)
            replaceDocument(import.importList());
    }
    // Also reached when the result was not Complete; only the early returns above skip the redraw.
    if (requestRedraw)
        requestRedraw();
}

} // namespace morvane
