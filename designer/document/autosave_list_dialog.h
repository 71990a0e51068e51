// "Open Autosave": lists the autosave copies newest first, with their times and
// element counts, and hands back the one the user chose.
#pragma once

#include "document/autosave.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace morvane {

class AutosaveListDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutosaveListDialog(QWidget* parent = nullptr);

    // Fills the list from the autosave folder; the newest copy is chosen.
    void showFolder(const QString& folder);
    // The chosen copy's path, or an empty text when none is chosen.
    QString chosenPath() const;

private:
    QTreeWidget* m_list;
    QPushButton* m_open;
    QList<AutosaveFile> m_files;
};

} // namespace morvane
