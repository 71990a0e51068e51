/*
 * Builds a small modal window with a fixed notice and an Ok button; the caller supplies its object
 * name and caption, and Qt's parent ownership frees the widgets along with the dialog.
 */
#include "app/placeholder_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

PlaceholderDialog::PlaceholderDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("This window is not available in this build yet."), this));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    box->addWidget(ok);
}

} // namespace morvane
