#include "document/document.h"

#include "document/element_command.h"
#include "document/project_file.h"

#include <QFileInfo>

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
    m_selection = recordIndex;
}

void Document::reset(const QStringList& lines, const QString& path)
{
    m_history.clear();
    m_list.setLines(lines);
    m_currentPage = QStringLiteral("0");
    m_selection = 0;
    setFilePath(path);
    m_history.setClean();
}

void Document::push(ElementCommand* command)
{
    m_history.push(command);
}

void Document::undo()
{
    if (!m_history.canUndo())
        return;
    m_history.undo();
    Q_EMIT historyStepped();
}

void Document::redo()
{
    if (!m_history.canRedo())
        return;
    m_history.redo();
    Q_EMIT historyStepped();
}

void Document::save()
{
    saveAs(m_filePath);
}

void Document::saveAs(const QString& path)
{
    project_file::write(path, m_list.lines());
    setFilePath(path);
    m_history.setClean();
}

} // namespace morvane
