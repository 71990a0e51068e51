/*
 * Builds the button options form and hands its values out as text. The caller can clear the
 * controls with startBlank and reads them back through the getters. Changes to any of the three
 * inputs lead to showPageAndEventsWarning, which decides from their joint state whether the
 * warning label is visible. "Ok" leads to okClick, which checks the events text before it accepts.
 */
#include "editing/button_options_dialog.h"

#include "document/element_list.h"
#include "scripts/sphere_export.h"
#include "widgets/number_edit_widget.h"
#include "widgets/questions_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

namespace morvane {

ButtonOptionsDialog::ButtonOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm11"));
    setWindowTitle(QStringLiteral("Button Options"));
    setModal(true);
    // With only the title hint the window has no close button, which fits a reject that does
    // nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Check1 = new QCheckBox(QStringLiteral("Close on Click"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CSpinEdit1 = new NumberEdit(this);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    // Values of 0 or below become 0.
    CSpinEdit1->setRange(0, std::numeric_limits<int>::max());
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedSize(209, 100);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    pageAndEvents = new QLabel(this);
    pageAndEvents->setObjectName(QStringLiteral("PageAndEvents"));
    pageAndEvents->setWordWrap(true);
    // As wide as the memo; the height worked out in showPageAndEventsWarning depends on this
    // width.
    pageAndEvents->setFixedWidth(209);
    pageAndEvents->setStyleSheet(QStringLiteral("QLabel { color: #9a3a00; }"));
    // "N" only holds the place of the page number; the real one is put in before the label is
    // shown.
    pageAndEvents->setText(pageAndEventsWarning(QStringLiteral("This button"), QStringLiteral("N")));
    pageAndEvents->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    grid->addWidget(Check1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Page to switch to"), this), 1, 0);
    grid->addWidget(CSpinEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("0 if none"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Events (Leave Blank if none)"), this), 2, 0, 1, 3);
    grid->addWidget(Memo1, 3, 0, 1, 3);
    grid->addWidget(pageAndEvents, 4, 0, 1, 3);
    grid->addWidget(Button1, 5, 0, 1, 3, Qt::AlignRight);
    // The dialog follows the size its layout asks for, so it grows and shrinks as the warning
    // comes and goes.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(224, 186);

    // The warning depends on all three inputs, so each of them has to trigger it.
    connect(Check1, &QCheckBox::toggled, this, &ButtonOptionsDialog::showPageAndEventsWarning);
    connect(CSpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this,
            &ButtonOptionsDialog::showPageAndEventsWarning);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &ButtonOptionsDialog::showPageAndEventsWarning);

    // m_questions is read at the click, so setQuestions may be called at any time after
    // construction.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (m_questions)
            runGuarded(*m_questions, this, [this] { okClick(); });
        else
            okClick();
    });
}

QString ButtonOptionsDialog::closeOnClick() const
{
    return Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString ButtonOptionsDialog::pageToSwitchTo() const
{
    return QString::number(CSpinEdit1->value());
}

QString ButtonOptionsDialog::events() const
{
    return Memo1->toPlainText();
}

// The warning follows through the change signals. With a ticked box, page 3 and some events,
// unticking shows it and setting the page to 0 hides it again.
void ButtonOptionsDialog::startBlank()
{
    Check1->setChecked(false);
    CSpinEdit1->setValue(0);
    Memo1->clear();
}

void ButtonOptionsDialog::showPageAndEventsWarning()
{
    // With the box unticked and events present, page 3 shows the warning and page 0 hides it.
    const bool shown = !Check1->isChecked() && CSpinEdit1->value() > 0 && !events().isEmpty();
    if (shown) {
        // The text is set before the height is measured, since the page number can change how it
        // wraps.
        pageAndEvents->setText(pageAndEventsWarning(QStringLiteral("This button"), pageToSwitchTo()));
        // A layout that fixes the dialog's size gives a wrapped label only the height of
        // its widest line; it is given the height of all its lines at its width.
        pageAndEvents->setFixedHeight(pageAndEvents->heightForWidth(pageAndEvents->width()));
    }
    pageAndEvents->setVisible(shown);
}

void ButtonOptionsDialog::okClick()
{
    // An events text that equals a structure word would break the document.
    checkValueIsNoKeyword(events());
    // Reached only when the check returns normally; otherwise the dialog stays open with its
    // contents.
    accept();
}

} // namespace morvane
