#include "editing/text_entry_dialog.h"

#include "document/element_list.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace morvane {

TextEntryDialog::TextEntryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Text"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(361);
    Image1 = new PictureWidget(QStringLiteral("Image1"), this);
    Image1->setFixedSize(361, 25);
    Image1->setTransparentWhite(true);
    auto* note1 =
        new QLabel(QStringLiteral("Don't use | { } : or text will not be presented correctly"), this);
    note1->setObjectName(QStringLiteral("Label1"));
    auto* note2 =
        new QLabel(QStringLiteral("There is a small delay on the graphics so you may type faster."), this);
    note2->setObjectName(QStringLiteral("Label2"));
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    column->addWidget(Edit1);
    column->addWidget(Image1);
    column->addWidget(note1);
    column->addWidget(note2);
    column->addWidget(Button1, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(377, 88)));

    // Created running at 1 ms: its first tick comes right after start-up and leaves it
    // stopped at 100 ms.
    UPDATER = new QTimer(this);
    UPDATER->setObjectName(QStringLiteral("UPDATER"));
    UPDATER->setInterval(1);
    UPDATER->start();

    connect(UPDATER, &QTimer::timeout, this, [this] { guarded([this] { UPDATERTimer(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // Enter in the edit line reaches "Ok" as the default button; a second connection to
    // the line's own Enter would run the check twice.
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { okClick(); }); });
}

void TextEntryDialog::guarded(const std::function<void()>& command)
{
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

void TextEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TextEntryDialog::clearPreview()
{
    Image1->setPicture(QImage());
}

void TextEntryDialog::Edit1Change()
{
    // A new interval restarts a running timer, so the preview waits for a pause longer
    // than the interval reached so far.
    UPDATER->setInterval(UPDATER->interval() + 50);
    UPDATER->start();
}

void TextEntryDialog::UPDATERTimer()
{
    UPDATER->setInterval(100);
    UPDATER->stop();
    if (renderPreview)
        Image1->setPicture(renderPreview(Edit1->text()));
}

void TextEntryDialog::okClick()
{
    // A text that equals a structure word would break the document: refused here.
    checkValueIsNoKeyword(Edit1->text());
    // Nor is an empty text taken: it would be an element nobody can see or click. The
    // dialog has no Cancel, so the user may leave it without a text instead of typing.
    if (Edit1->text().trimmed().isEmpty()) {
        if (m_questions && m_questions->confirm(this, emptyTextQuestion(), QStringLiteral("Leave"),
                                                QStringLiteral("Type a text")))
            done(QDialog::Rejected);
        return;
    }
    accept();
}

QString TextEntryDialog::emptyTextQuestion()
{
    return QStringLiteral("An empty text cannot be seen, so it is not taken. Leave without a text (nothing "
                          "is added or changed), or type one?");
}

} // namespace morvane
