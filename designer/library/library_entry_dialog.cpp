/*
 * Builds one of two fixed-size modal forms and, on its add button, puts the named picture into the
 * image library. The kind given to the constructor decides which fields exist and later which
 * write call is used. An add looks for an existing entry, asks before replacing it, has the
 * picture loaded and written, and reports in the status label. The library must be set before the
 * first add, which otherwise does nothing. Without a Questions object, browsing does nothing and
 * an existing entry is kept.
 */
#include "library/library_entry_dialog.h"

#include "widgets/questions_dialog.h"
#include "library/library_entry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvane {

namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, so a focused one would take Enter for itself;
    // with this off, Enter stays with the one default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

LibraryEntryDialog::LibraryEntryDialog(LibraryKind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    const bool isButton = kind == LibraryKind::Button;
    setObjectName(isButton ? QStringLiteral("TForm6") : QStringLiteral("TForm7"));
    setWindowTitle(isButton ? QStringLiteral("Create New Button") : QStringLiteral("Create New GumpPic"));
    setModal(true);
    // A close box and no other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto* pathLabel = new QLabel(QStringLiteral("Picture displayed for button :"), this);
    pathLabel->setObjectName(QStringLiteral("Label1"));
    m_picturePath = new QLineEdit(this);
    m_picturePath->setObjectName(QStringLiteral("Edit1"));
    m_picturePath->setMinimumWidth(260);
    pathLabel->setBuddy(m_picturePath);
    QPushButton* browse = button("Button1", QStringLiteral("Browse"), this);
    grid->addWidget(pathLabel, 0, 0, 1, 2);
    grid->addWidget(m_picturePath, 1, 0, 1, 2);
    grid->addWidget(browse, 1, 2);

    if (isButton) {
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("Edit2"));
        auto* nameLabel = new QLabel(QStringLiteral("Name this button :"), this);
        nameLabel->setObjectName(QStringLiteral("Label2"));
        nameLabel->setBuddy(m_name);
        grid->addWidget(nameLabel, 2, 0);
        grid->addWidget(m_name, 2, 1);
        // field returns only the edit, so its label is fetched back by object name: number 3 makes
        // "Label3". The number here and the name given to findChild must agree, or findChild
        // returns null.
        m_up = field("Edit3", QStringLiteral(" Up Gump In Hexdecimal :"), 3);
        m_down = field("Edit4", QStringLiteral(" Down Gump In Hexdecimal :"), 4);
        grid->addWidget(findChild<QLabel*>(QStringLiteral("Label3")), 3, 0);
        grid->addWidget(m_up, 3, 1);
        grid->addWidget(findChild<QLabel*>(QStringLiteral("Label4")), 4, 0);
        grid->addWidget(m_down, 4, 1);
    } else {
        // m_name and m_down stay null in this form, so they may be read only after a test for the
        // button kind.
        m_up = field("Edit2", QStringLiteral(" Gump In Hexdecimal :"), 3);
        grid->addWidget(findChild<QLabel*>(QStringLiteral("Label3")), 2, 0);
        grid->addWidget(m_up, 2, 1);
    }

    QPushButton* close = button("Button3", QStringLiteral("Close"), this);
    QPushButton* add = button("Button2", QStringLiteral("Add to Libary"), this);
    // Enter adds; adding the same entry again asks before replacing it.
    add->setDefault(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(close);
    // The stretch gives the status text all the room between the buttons, since the window cannot
    // grow for it.
    buttons->addWidget(m_status, 1);
    buttons->addWidget(add);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addLayout(buttons);
    // Has to follow the layouts, as the hint is computed from what they hold at this point.
    setFixedSize(sizeHint());

    connect(browse, &QPushButton::clicked, this, [this] { guarded([this] { browseClick(); }); });
    connect(add, &QPushButton::clicked, this, [this] { guarded([this] { addClick(); }); });
    // Close gives Accepted and the title-bar box Rejected, but neither undoes an add, so the
    // dialog's result says nothing about what was written.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit* LibraryEntryDialog::field(const char* name, const QString& caption, int labelNumber)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label%1").arg(labelNumber));
    label->setBuddy(edit);
    return edit;
}

void LibraryEntryDialog::guarded(const std::function<void()>& command)
{
    // addClick signals failure by throwing. Without a Questions object the exception passes on to
    // the caller, as it does when addClick is called directly.
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

QString LibraryEntryDialog::picturePath() const
{
    return m_picturePath->text();
}

void LibraryEntryDialog::setPicturePath(const QString& path)
{
    m_picturePath->setText(path);
}

void LibraryEntryDialog::browseClick()
{
    if (!m_questions)
        return;
    const QString path = m_questions->openFileName(this, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    // An empty answer leaves the path already in the field alone.
    if (!path.isEmpty())
        m_picturePath->setText(path);
}

void LibraryEntryDialog::addClick()
{
    // Cleared first, so that if a later step throws, the message of the previous add does not
    // stand as the result of this one.
    m_status->clear();
    if (!m_library)
        return;
    const bool isButton = m_kind == LibraryKind::Button;
    // A gump picture has no name of its own: its art number is the entry's name.
    const QString name = isButton ? m_name->text() : m_up->text();
    // An entry the library has already (in any letter case) is written over only when
    // the user says so; the shipped 9D1 or OK would otherwise be lost without a word.
    const QStringList existing = m_library->existingEntry(m_kind, name);
    bool replace = false;
    if (!existing.isEmpty()) {
        // With nobody to ask, the answer counts as no. The question comes before the picture is
        // loaded, so a bad path shows up only after a yes.
        replace = m_questions && m_questions->askReplace(this, entryExistsMessage(existing));
        if (!replace) {
            m_status->setText(QStringLiteral("%1 not replaced").arg(name));
            return;
        }
    }
    if (isButton)
        addButtonEntry(*m_library, m_picturePath->text(), name, m_up->text(), m_down->text(), replace);
    else
        addGumpEntry(*m_library, m_picturePath->text(), name, replace);
    // Reached only when the write did not throw: a new 9D1 gives "9D1 added", a confirmed one "9D1
    // replaced".
    m_status->setText(replace ? QStringLiteral("%1 replaced").arg(name) : QStringLiteral("%1 added").arg(name));
}

} // namespace morvane
