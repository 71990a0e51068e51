/*
 * Keeps an edit as splices and replays them in both directions. A derived constructor reads the
 * present list and collects splices without changing it; the undo stack then calls redo and undo,
 * which also assign the page and selection directly, without signals.
 */
#include "document/element_command.h"

#include "document/document.h"

namespace morvane {

ElementCommand::ElementCommand(Document& document, const QString& text)
    : QUndoCommand(text), m_document(document), m_selectionBefore(document.selectedRecords()),
      m_selectionAfter(document.selectedRecords()), m_pageBefore(document.currentPage()),
      m_pageAfter(document.currentPage())
{
}

const ElementList& ElementCommand::list() const
{
    return m_document.list();
}

void ElementCommand::addSplice(int at, const QStringList& removed, const QStringList& inserted)
{
    m_splices.append(Splice{at, removed, inserted});
}

void ElementCommand::addLineChange(int at, const QStringList& values)
{
    QStringList old;
    // A line index outside the list throws here, so a bad record index stops the command before it
    // exists.
    for (int k = 0; k < values.size(); ++k)
        old.append(list().line(at + k));
    addSplice(at, old, values);
}

void ElementCommand::addDifference(const QStringList& after)
{
    const QStringList& before = list().lines();
    const int shorter = int(qMin(before.size(), after.size()));
    int start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    int end = 0;
    // The bound keeps the common end from overlapping the common start: for a, a turned into a, a,
    // a the start is 2 and the end 0, so one a is inserted at 2.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    if (start == before.size() && start == after.size())
        return;
    addSplice(start, before.mid(start, before.size() - start - end),
              after.mid(start, after.size() - start - end));
}

int ElementCommand::storedLines() const
{
    int n = 0;
    for (const Splice& s : m_splices)
        n += int(s.removed.size() + s.inserted.size());
    return n;
}

bool ElementCommand::changesNothing() const
{
    for (const Splice& s : m_splices)
        if (s.removed != s.inserted)
            return false;
    return true;
}

void ElementCommand::redo()
{
    for (const Splice& s : m_splices)
        m_document.m_list.splice(s.at, s.removed.size(), s.inserted);
    m_document.m_currentPage = m_pageAfter;
    m_document.m_selection = m_selectionAfter;
}

void ElementCommand::undo()
{
    // Positions of later splices count on the earlier ones being applied, so the last is taken
    // back first.
    for (auto s = m_splices.crbegin(); s != m_splices.crend(); ++s)
        m_document.m_list.splice(s->at, s->inserted.size(), s->removed);
    m_document.m_currentPage = m_pageBefore;
    m_document.m_selection = m_selectionBefore;
}

} // namespace morvane
