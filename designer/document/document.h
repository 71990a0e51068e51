// The document being edited: the element list, the file it came from, the current
// page, the selection and the undo history. Every change of the element list goes
// through an undo command pushed here, so each one can be taken back.
#pragma once

#include "document/element_list.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

namespace morvane {

class ElementCommand;

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    const ElementList& list() const { return m_list; }
    const QStringList& lines() const { return m_list.lines(); }

    // The project file the document is saved to; empty for a document never saved.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    // The file's name as the user knows it ("Shop.MVN"), or "Untitled".
    QString displayName() const;

    // The page every add goes to, as text ("0", "1", ...).
    QString currentPage() const { return m_currentPage; }
    void setCurrentPage(const QString& page);

    // Record index of the first selected element (the one the Modify panel shows), 0
    // for none.
    int selection() const { return m_selection.isEmpty() ? 0 : m_selection.first(); }
    // One element selected (0: none).
    void setSelection(int recordIndex);
    // Every selected element by record index, the first one first, each once.
    const QList<int>& selectedRecords() const { return m_selection; }
    void setSelectedRecords(const QList<int>& records);
    bool isSelected(int recordIndex) const { return m_selection.contains(recordIndex); }

    // Starts over with these lines and this file, on page 0, nothing selected and an
    // empty, clean history (New and Open).
    void reset(const QStringList& lines, const QString& path = QString());

    // Applies the command and keeps it in the history (the stack takes ownership). A
    // command that changes nothing leaves no step behind.
    void push(ElementCommand* command);
    void undo();
    void redo();
    QUndoStack& history() { return m_history; }
    const QUndoStack& history() const { return m_history; }

    // Whether the list differs from what was last opened or saved.
    bool isModified() const { return !m_history.isClean(); }
    // Writes the list to the file path (atomically) and marks the state as saved.
    // Throws "Cannot create file %s" when it cannot be written.
    void save();
    void saveAs(const QString& path);

Q_SIGNALS:
    // The list, page or selection was changed by an undo or a redo.
    void historyStepped();
    // The list, the page or the selection changed, by a command, an undo or a redo, a
    // reset or a new selection: what shows the document follows this.
    void changed();
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);

private:
    friend class ElementCommand;

    ElementList m_list;
    QString m_filePath;
    QString m_currentPage = QStringLiteral("0");
    QList<int> m_selection;
    QUndoStack m_history;
};

} // namespace morvane
