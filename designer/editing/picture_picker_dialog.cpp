#include "editing/picture_picker_dialog.h"

#include "common/error.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

PicturePickerDialog::PicturePickerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Select Image for Pic"));
    setModal(true);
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

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(FileListBox1, 0, Qt::AlignTop);
    top->addWidget(Image1, 0, Qt::AlignTop);
    column->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    column->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(683, 483)));

    connect(FileListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { showPreview(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { okClick(); }); });
    // Cancel closes with the rejected result; the caller raises its cancelled flag on it.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { addOtherClick(); }); });
}

void PicturePickerDialog::setEntryDialogs(QDialog* createButton, QDialog* createGumpPic)
{
    m_createButton = createButton;
    m_createGumpPic = createGumpPic;
}

void PicturePickerDialog::guarded(const std::function<void()>& command)
{
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

void PicturePickerDialog::setFolder(LibraryKind folder)
{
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

void PicturePickerDialog::reloadList()
{
    const QSignalBlocker block(FileListBox1);
    FileListBox1->clear();
    Image1->setPicture(QImage());
    if (m_library)
        FileListBox1->addItems(m_library->listPictures(m_folder));
    FileListBox1->setCurrentRow(-1);
}

QString PicturePickerDialog::chosenFile() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void PicturePickerDialog::showPreview()
{
    const QString name = chosenFile();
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
    accept();
}

void PicturePickerDialog::addOtherClick()
{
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
    setFolder(m_folder);
}

} // namespace morvane
