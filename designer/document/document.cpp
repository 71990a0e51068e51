/*
 * Holds the edited list and turns edits into history steps and signals. A pushed command writes
 * list, page and selection straight into the private members, and the changed signal follows once
 * all three agree. The page and selection can also be set directly, outside the history. The
 * modified state is the undo stack's clean mark, which a save moves to the present step.
 */
#include "document/document.h"

#include "document/element_command.h"
#include "document/project_file.h"

#include <QFileInfo>
#include <QSet>

namespace morvane {

Document::Document(QObject* parent) : QObject(parent), m_list(ElementList::initialLines())
{
    connect(&m_history, &QUndoStack::cleanChanged, this,
            [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

void Document::setFilePath(const QString& path)
{
    if (path == m_filePath)
        return;
    m_filePath = path;
    Q_EMIT filePathChanged(path);
}

QString Document::displayName() const
{
    return m_filePath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_filePath).fileName();
}

void Document::setCurrentPage(const QString& page)
{
    m_currentPage = page;
}

void Document::setSelection(int recordIndex)
{
    setSelectedRecords(recordIndex > 0 ? QList<int>{recordIndex} : QList<int>{});
}

void Document::setSelectedRecords(const QList<int>& records)
{
    QList<int> unique;
    unique.reserve(records.size());
    QSet<int> seen;
    // Keeps the given order, since the first entry is the primary selection: {7, 3, 7, 0} becomes
    // {7, 3}.
    for (int r : records)
        if (r > 0 && !seen.contains(r)) {
            seen.insert(r);
            unique.append(r);
        }
    if (unique == m_selection)
        return;
    m_selection = unique;
    Q_EMIT changed();
}

void Document::reset(const QStringList& lines, const QString& path)
{
    m_history.clear();
    m_list.setLines(lines);
    m_currentPage = QStringLiteral("0");
    m_selection.clear();
    setFilePath(path);
    m_history.setClean();
    Q_EMIT changed();
}

void Document::push(ElementCommand* command)
{
    // The stack runs redo at once and deletes an obsolete command, so the pointer must not be used
    // afterwards.
    m_history.push(command);
    Q_EMIT changed();
}

void Document::undo()
{
    if (!m_history.canUndo())
        return;
    m_history.undo();
    Q_EMIT historyStepped();
    Q_EMIT changed();
}

void Document::redo()
{
    if (!m_history.canRedo())
        return;
    m_history.redo();
    Q_EMIT historyStepped();
    Q_EMIT changed();
}

void Document::save()
{
    saveAs(m_filePath);
}

void Document::saveAs(const QString& path)
{
    // Written first: if this throws, the path and the clean mark stay as they were.
    project_file::write(path, m_list.lines());
    setFilePath(path);
    m_history.setClean();
}

} // namespace morvane
