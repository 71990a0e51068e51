// The base of every undo command: an edit of the element list kept as the lines it
// replaced and the lines it put in their place, so a step costs only what it changed,
// plus the page and the selection before and after it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

namespace morvane {

class Document;
class ElementList;

class ElementCommand : public QUndoCommand {
public:
    void redo() override;
    void undo() override;

    // The (first) element selected once the command is applied, 0 for none.
    int selectionAfter() const { return m_selectionAfter.isEmpty() ? 0 : m_selectionAfter.first(); }
    const QList<int>& selectedAfter() const { return m_selectionAfter; }
    // How many lines the step keeps (replaced and replacing): what it costs to hold.
    int storedLines() const;

protected:
    ElementCommand(Document& document, const QString& text);

    struct Splice {
        int at = 0;
        QStringList removed;
        QStringList inserted;
    };

    const ElementList& list() const;
    // Adds an edit; redo applies them in the order they were added.
    void addSplice(int at, const QStringList& removed, const QStringList& inserted);
    // Replaces the lines from `at` on with `values` (as many lines as values).
    void addLineChange(int at, const QStringList& values);
    // The one edit that turns the list as it is into `after`: the lines between their
    // common start and common end.
    void addDifference(const QStringList& after);
    void setSelectionAfter(int recordIndex)
    {
        m_selectionAfter = recordIndex > 0 ? QList<int>{recordIndex} : QList<int>{};
    }
    void setSelectionAfter(const QList<int>& records) { m_selectionAfter = records; }
    void setPageAfter(const QString& page) { m_pageAfter = page; }

    QList<Splice>& splices() { return m_splices; }
    const QList<Splice>& splices() const { return m_splices; }
    // Whether applying the command leaves the list as it was; such a command is
    // obsolete and leaves no step.
    bool changesNothing() const;
    // To be called at the end of a constructor or a merge.
    void markObsoleteWhenIdle() { setObsolete(changesNothing()); }

private:
    Document& m_document;
    QList<Splice> m_splices;
    QList<int> m_selectionBefore;
    QList<int> m_selectionAfter;
    QString m_pageBefore;
    QString m_pageAfter;
};

} // namespace morvane
