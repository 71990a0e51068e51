/*
 * Builds two small modal dialogs from shared helpers for the window setup, the number fields and
 * the "Ok" button. That button's accept() ends them, as reject() is overridden to do nothing. The
 * values stay in the public controls, which are children of the dialog and live as long as it
 * does.
 */
#include "editing/settings_records_dialog.h"

#include "widgets/number_edit_widget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace morvane {

namespace {

void fixedDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    // A single border and no title-bar buttons: the dialog closes through "Ok" only.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The explicit upper limit matters: a plain QSpinBox stops at 99, too little for a screen
// coordinate.
QSpinBox* coordinateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new NumberEdit(parent);
    edit->setObjectName(name);
    // Values of 0 or below become 0.
    edit->setRange(0, std::numeric_limits<int>::max());
    return edit;
}

QPushButton* okButton(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("Button1"));
    // Enter in a field presses the default button, so it answers the dialog as a click does.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

} // namespace

LocationDialog::LocationDialog(QWidget* parent) : QDialog(parent)
{
    fixedDialog(this, QStringLiteral("TForm9"), QStringLiteral("Location on Screen"));
    auto* grid = new QGridLayout(this);
    CSpinEdit1 = coordinateEdit(this, QStringLiteral("CSpinEdit1"));
    CSpinEdit2 = coordinateEdit(this, QStringLiteral("CSpinEdit2"));
    grid->addWidget(new QLabel(QStringLiteral("X"), this), 0, 0);
    grid->addWidget(CSpinEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 0);
    grid->addWidget(CSpinEdit2, 1, 1);
    grid->addWidget(okButton(this), 0, 2, 2, 1);
    // Computed last, when the layout holds all the controls. The listed size is a minimum: a hint
    // of 190 x 60 gives 190 x 67, so wider system fonts are not cut off.
    setFixedSize(sizeHint().expandedTo(QSize(178, 67)));
}

MiscDialog::MiscDialog(QWidget* parent) : QDialog(parent)
{
    fixedDialog(this, QStringLiteral("TForm13"), QStringLiteral("Misc"));
    auto* box = new QVBoxLayout(this);
    canNotClose = new QCheckBox(QStringLiteral("Can Not Close"), this);
    canNotClose->setObjectName(QStringLiteral("CheckBox1"));
    canNotMove = new QCheckBox(QStringLiteral("Can Not Move"), this);
    canNotMove->setObjectName(QStringLiteral("CheckBox2"));
    box->addWidget(canNotClose);
    box->addWidget(canNotMove);
    box->addWidget(okButton(this));
    setFixedSize(sizeHint().expandedTo(QSize(119, 87)));
}

} // namespace morvane
