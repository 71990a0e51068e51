#include "editing/button_options_dialog.h"

#include "document/element_list.h"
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Check1 = new QCheckBox(QStringLiteral("Close on Click"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CSpinEdit1 = new QSpinBox(this);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    // Values of 0 or below become 0.
    CSpinEdit1->setRange(0, std::numeric_limits<int>::max());
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedSize(209, 100);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    grid->addWidget(Check1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Page to switch to"), this), 1, 0);
    grid->addWidget(CSpinEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("0 if none"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Events (Leave Blank if none)"), this), 2, 0, 1, 3);
    grid->addWidget(Memo1, 3, 0, 1, 3);
    grid->addWidget(Button1, 4, 0, 1, 3, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(224, 186)));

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

void ButtonOptionsDialog::okClick()
{
    // An events text that equals a structure word would break the document.
    checkValueIsNoKeyword(events());
    accept();
}

} // namespace morvane
