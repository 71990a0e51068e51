/*
 * Lets the user pick a picture from the library list or, on a second page, from the game client's
 * gumps, and answers with a file name through chosenFile. setFolder selects the library folder,
 * reloads the list and decides whether the client page can be opened. Selecting a file loads its
 * preview, and Ok accepts once there is a choice. Client gumps enter the library through
 * addClientGump, while the entry dialogs, opened by button or by a dropped file, add other
 * pictures. The handlers run through guarded, so an Error thrown deep in a step ends up in one
 * place.
 */
#include "editing/picture_picker_dialog.h"

#include "client/game_client.h"
#include "common/error.h"
#include "editing/client_art_widget.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace morvane {

PicturePickerDialog::PicturePickerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Select Image for Pic"));
    setModal(true);
    // With the customised hints only the title bar is asked for, so there is no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setFixedSize(201, 446);
    Image1 = new PictureWidget(QStringLiteral("Image1"), this);
    Image1->setFixedSize(473, 449);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Add other Uo Gump"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Game client"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setCheckable(true);
    // It stays disabled until setFolder finds a client with gump art.
    Button4->setEnabled(false);
    Button4->setToolTip(QStringLiteral("Browse the game client's gumps (set its folder in the Options)"));
    Button5 = new QPushButton(QStringLiteral("Add to library"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setVisible(false);
    ClientView = new ClientArtWidget(ClientArtModel::Source::Gumps, this);
    ClientView->setObjectName(QStringLiteral("ClientView"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* libraryPage = new QWidget(this);
    auto* top = new QHBoxLayout(libraryPage);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(FileListBox1, 0, Qt::AlignTop);
    top->addWidget(Image1, 0, Qt::AlignTop);
    // The order of the pages matters: showClient and showingClient take index 0 as the library and
    // 1 as the client.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(libraryPage);
    m_pages->addWidget(ClientView);
    column->addWidget(m_pages);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    buttons->addWidget(Button3);
    column->addLayout(buttons);
    // The size is fixed after the layout is filled, so that the size hint counts all the widgets;
    // 683 by 483 is the least it can be.
    setFixedSize(sizeHint().expandedTo(QSize(683, 483)));

    // Pictures dropped from a file manager are offered to the library.
    setAcceptDrops(true);
    // The list refuses drops itself, which lets them pass up to the dialog's own handlers.
    FileListBox1->setAcceptDrops(false);

    connect(FileListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { showPreview(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { okClick(); }); });
    // A double click on a file chooses it, as "Ok" would.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { okClick(); }); });
    // Cancel closes with the rejected result; the caller raises its cancelled flag on it.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { addOtherClick(); }); });
    connect(Button4, &QPushButton::toggled, this,
            [this](bool on) { guarded([this, on] { showClient(on); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { guarded([this] { addToLibraryClick(); }); });
    connect(ClientView, &ClientArtWidget::activated, this, [this] { guarded([this] { okClick(); }); });
}

void PicturePickerDialog::showClient(bool on)
{
    const std::shared_ptr<const GameClient> client = m_library ? m_library->client() : nullptr;
    // A request to show the client is turned down when there is no library, no client or no gump
    // art; the rest then sets up the library page.
    on = on && client && client->art().form() != GumpArt::Form::None;
    // The client is handed over only when it differs from the one the view already has.
    if (on && ClientView->model()->client() != client.get())
        ClientView->setClient(client);
    {
        // Without the blocker, setChecked would emit toggled and run showClient a second time.
        const QSignalBlocker block(Button4);
        Button4->setChecked(on);
    }
    m_pages->setCurrentIndex(on ? 1 : 0);
    // Frames are made only from the client's nine parts; the library takes no new ones.
    Button5->setVisible(on);
    Button5->setEnabled(m_folder != LibraryKind::Resizepic);
    Button3->setVisible(!on);
    if (on)
        ClientView->filter()->setFocus();
}

bool PicturePickerDialog::showingClient() const
{
    return m_pages->currentIndex() == 1;
}

// Turns a gump number into the name the caller gets. Frames use the plain decimal number, so 2600
// gives "2600.bmp"; other folders use the gump picture naming. A negative number means nothing is
// highlighted and gives an empty name.
QString PicturePickerDialog::clientName(int gump) const
{
    if (gump < 0)
        return QString();
    if (m_folder == LibraryKind::Resizepic)
        return QString::number(gump) + QStringLiteral(".bmp");
    return gumpPictureName(gump);
}

// Puts a client gump into the library and returns its entry's name; an empty result means there
// was no library or no gump. Failures are thrown, so callers need a guard around it.
QString PicturePickerDialog::addClientGump(int gump)
{
    if (!m_library || gump < 0)
        return QString();
    if (m_folder == LibraryKind::Button) {
        // A button needs its description: a new entry whose up and down art are both
        // this gump.
        const QString name = m_library->addClientButton(gump, gump);
        if (name.isEmpty())
            throw Error(QStringLiteral("Gump 0x%1 could not be added to the library")
                            .arg(QString::number(gump, 16).toUpper()));
        return name;
    }
    // The picture is read before any question is asked, so an unreadable gump fails without
    // troubling the user about replacing.
    const QImage picture = m_library->client() ? m_library->client()->art().picture(gump) : QImage();
    if (picture.isNull())
        throw Error(QStringLiteral("Gump 0x%1 could not be read from the game client")
                        .arg(QString::number(gump, 16).toUpper()));
    const QString hex = QString::number(gump, 16).toUpper();
    // The library's own picture of that number is written over only when the user says
    // so; otherwise it is the one picked.
    const QStringList existing = m_library->existingEntry(LibraryKind::Gumppic, hex);
    // Without m_questions nobody can agree, so an existing entry stays untouched. Its name is
    // returned all the same, which makes picking it work as usual.
    const bool replace =
        !existing.isEmpty() && m_questions && m_questions->askReplace(this, entryExistsMessage(existing));
    if (existing.isEmpty() || replace)
        m_library->writeGumpEntry(hex, picture, replace);
    return hex + QStringLiteral(".bmp");
}

void PicturePickerDialog::addToLibraryClick()
{
    const int gump = ClientView->chosenNumber();
    if (gump < 0) {
        if (m_questions)
            m_questions->warning(this, QStringLiteral("Select an image please"));
        return;
    }
    if (m_folder == LibraryKind::Resizepic)
        return;
    const QString name = addClientGump(gump);
    // The library is refreshed before setFolder lists it, or the new entry could be missing from
    // the list.
    m_library->refresh();
    // The new entry is what the library list now highlights.
    showClient(false);
    // The library page must be showing by now, because setFolder asks chosenFile what to keep and
    // that answers for the page in view.
    setFolder(m_folder);
    // The match ignores case. Making the item current also loads its preview, as the list's
    // signals are no longer blocked.
    const auto found = FileListBox1->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        FileListBox1->setCurrentItem(found.first());
}

namespace {

// The picture file a drag carries: one local .bmp or .png; empty for anything else.
QString droppedPicture(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("bmp") || suffix == QLatin1String("png") ? path : QString();
}

} // namespace

void PicturePickerDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the drag was accepted here.
    if (!droppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PicturePickerDialog::dropEvent(QDropEvent* event)
{
    const QString path = droppedPicture(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    guarded([this, path] { offerPicture(path); });
}

void PicturePickerDialog::offerPicture(const QString& path)
{
    QDialog* entry = m_mode == LibraryKind::Button    ? m_createButton
                     : m_mode == LibraryKind::Gumppic ? m_createGumpPic
                                                      : nullptr;
    // The path travels as a dynamic property and has to be set before addOtherClick opens the
    // dialog. For frames there is no dialog, and addOtherClick just shows its warning.
    if (entry)
        entry->setProperty("picturePath", path);
    addOtherClick();
}

void PicturePickerDialog::setEntryDialogs(QDialog* createButton, QDialog* createGumpPic)
{
    m_createButton = createButton;
    m_createGumpPic = createGumpPic;
}

// Runs a command so that its errors are shown through m_questions. With none set, an exception
// goes straight on to the caller.
void PicturePickerDialog::guarded(const std::function<void()>& command)
{
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

void PicturePickerDialog::setFolder(LibraryKind folder)
{
    // A name left from an earlier Ok would otherwise win over the highlighted gump in chosenFile.
    m_clientChoice.clear();
    const bool haveClient =
        m_library && m_library->client() && m_library->client()->art().form() != GumpArt::Form::None;
    Button4->setEnabled(haveClient);
    // The client may have gone since the last call, so the dialog falls back to the library page
    // instead of staying on a view it can't use.
    if (!haveClient && showingClient())
        showClient(false);
    // This comparison and the kept name both need the old state: m_folder is overwritten next, and
    // reloadList drops the highlight.
    const bool sameFolder = folder == m_folder;
    m_folder = folder;
    const QString keep = sameFolder ? chosenFile() : QString();
    reloadList();
    if (!keep.isEmpty()) {
        const auto found = FileListBox1->findItems(keep, Qt::MatchExactly);
        if (!found.isEmpty())
            FileListBox1->setCurrentItem(found.first());
    }
}

void PicturePickerDialog::highlight(const QString& name)
{
    if (name.isEmpty())
        return;
    const auto found = FileListBox1->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty())
        return;
    FileListBox1->setCurrentItem(found.first());
    FileListBox1->scrollToItem(found.first());
}

void PicturePickerDialog::reloadList()
{
    // Blocked so that clearing and refilling don't run showPreview for each change; the preview is
    // emptied by hand instead.
    const QSignalBlocker block(FileListBox1);
    FileListBox1->clear();
    Image1->setPicture(QImage());
    if (m_library)
        FileListBox1->addItems(m_library->listPictures(m_folder));
    FileListBox1->setCurrentRow(-1);
}

QString PicturePickerDialog::chosenFile() const
{
    // After Ok on a client button, m_clientChoice holds the library entry's name, which takes
    // precedence over the gump's own.
    if (showingClient())
        return !m_clientChoice.isEmpty() ? m_clientChoice : clientName(ClientView->chosenNumber());
    const QListWidgetItem* item = FileListBox1->currentItem();
    // A list can have a current item that isn't selected, and that doesn't count as a choice.
    return item && item->isSelected() ? item->text() : QString();
}

void PicturePickerDialog::showPreview()
{
    const QString name = chosenFile();
    // Emptied first, so a picture that fails to load leaves a blank preview and not the previous
    // file's.
    Image1->setPicture(QImage());
    if (name.isEmpty() || !m_library)
        return;
    const QImage picture = m_library->load(m_folder, name);
    if (picture.isNull())
        throw Error(cannotOpenFile(m_library->picturePath(m_folder, name)));
    Image1->setPicture(picture);
}

void PicturePickerDialog::okClick()
{
    if (chosenFile().isEmpty()) {
        if (m_questions)
            m_questions->warning(this, QStringLiteral("Select an image please"));
        return;
    }
    // A client gump is used by its number; only a button needs a library entry first.
    if (showingClient() && m_folder == LibraryKind::Button)
        m_clientChoice = addClientGump(ClientView->chosenNumber());
    // If adding the button above throws, this isn't reached and the dialog stays open for another
    // choice.
    accept();
}

void PicturePickerDialog::addOtherClick()
{
    // The mode, not the folder shown, decides which entry dialog opens. A dialog that hasn't been
    // set is skipped without a message.
    switch (m_mode) {
    case LibraryKind::Gumppic:
        if (m_createGumpPic && m_questions)
            m_questions->exec(m_createGumpPic);
        break;
    case LibraryKind::Button:
        if (m_createButton && m_questions)
            m_questions->exec(m_createButton);
        break;
    case LibraryKind::Resizepic:
        if (m_questions)
            m_questions->warning(this, QStringLiteral("This Feature is not added due to stability"));
        break;
    }
    // A new library entry shows up in the list at once.
    if (m_library)
        m_library->refresh();
    // Passing the same folder reloads the list but keeps the highlighted file if it is still
    // there.
    setFolder(m_folder);
}

} // namespace morvane
