// The designer's whole document: an ordered list of text lines holding page blocks,
// element records and the two dialog-wide settings records.
#pragma once

#include "common/line_store.h"

#include <QString>
#include <QStringList>

namespace morvane {

namespace kw {
inline const QString BOP = QStringLiteral("{BOP");
inline const QString EOP = QStringLiteral("}EOP");
inline const QString GUMPPIC = QStringLiteral("gumppic");
inline const QString BUTTON = QStringLiteral("button");
inline const QString TEXT = QStringLiteral("text");
inline const QString RESIZEPIC = QStringLiteral("resizepic");
inline const QString LOCATION = QStringLiteral("LOCATION");
inline const QString MISC = QStringLiteral("MISC");
// The dialog's close events: the keyword, then the events text (the server's "ON=0").
inline const QString ONCLOSE = QStringLiteral("ONCLOSE");
// The events blocks of the button section that serve no button, kept as read (their
// marker and event lines, joined by line breaks): the keyword, then the text.
inline const QString EVENTBLOCKS = QStringLiteral("EVENTBLOCKS");
} // namespace kw

// Keywords are recognised by exact, case-sensitive equality of the whole line. isKeyword
// also counts the later kinds' words and the format line (document/element_kinds.h), so
// no value can be typed that a later list would take for structure.
bool isKeyword(const QString& line);
bool isKindKeyword(const QString& line);

// Lines a command removes, moves or copies for a record starting with this kind
// line: gumppic 4, button 8, text 5, resizepic 6; 0 for any other line. The later kinds
// depend on the list's format line: recordLengthIn() in document/element_kinds.h.
int recordLength(const QString& kindLine);

// A value typed by the user (a text, an events text) must not equal a keyword, or the
// next page walk would take it for structure. Throws a clear message when it does.
void checkValueIsNoKeyword(const QString& value);

// The list is held in one of two forms. A list read from a file or imported from a script
// to be exported or drawn stays in the compact form it was made in (common/line_store.h),
// which costs a small multiple of the file's size; the first edit other than appending
// single-byte lines, or the first call of lines(), turns it into a plain QStringList for
// good. Every other reading works on either form.
class ElementList {
public:
    ElementList() = default;
    explicit ElementList(QStringList lines) : m_lines(std::move(lines)) {}
    explicit ElementList(LineStore lines) : m_store(std::move(lines)), m_compact(true) {}

    // The content at start-up and after New: "{BOP", page, "}EOP".
    static QStringList initialLines(const QString& page = QStringLiteral("0"));

    // Plain line access. Reading or replacing outside the list throws
    // "List index out of bounds (%d)" instead of touching memory that is not there.
    int count() const { return m_compact ? m_store.size() : int(m_lines.size()); }
    QString line(int index) const;
    // Whether the line at index (inside the list) equals text, without making a string of it.
    bool lineIs(int index, const QString& text) const
    {
        return m_compact ? m_store.view(index) == text : m_lines.at(index) == text;
    }
    void setLine(int index, const QString& text);
    void insert(int index, const QString& text);
    void removeAt(int index);
    void append(const QString& text);
    void append(QLatin1StringView text);
    // Every line of other after the lines here; two compact lists stay compact.
    void append(const ElementList& other);
    void clear();
    // Room for this many lines of this many characters in all (a hint: the list grows
    // past it as needed).
    void reserve(int lines, qsizetype characters);
    const QStringList& lines() const
    {
        expand();
        return m_lines;
    }
    void setLines(const QStringList& lines);
    bool operator==(const ElementList& other) const { return lines() == other.lines(); }
    bool operator!=(const ElementList& other) const { return lines() != other.lines(); }

    // The record becomes the last record of page's block; a page without a block gets
    // "{BOP", page, the record and "}EOP" appended at the very end of the list.
    void addToPage(const QString& page, const QStringList& record);
    // Appends an empty block for page unless some "{BOP" is followed by that page line.
    void ensurePageBlock(const QString& page);
    // Deletes the record at r with the tooltips that follow it; a line that is no kind
    // keyword deletes nothing. (Moving and copying take the tooltips along too.)
    void removeRecord(int r);
    // The record at r becomes the first (start) or last (end) record of page's block.
    void moveToBlockStart(int r, const QString& page);
    void moveToBlockEnd(int r, const QString& page);
    // Inserts a copy of the record at r as the last record of page's block, with x and
    // y raised by 10 when offset is set. Numbers are converted before anything is
    // inserted, so a bad number leaves the list unchanged.
    void copyToPage(int r, const QString& page, bool offset);
    // Index of the first line equal to keyword ("LOCATION" or "MISC"), or -1.
    int findSettingsRecord(const QString& keyword) const;
    // Index of the first line equal to keyword that stands outside every page block, or
    // -1. Used for the close events record, which older files never had: a text equal
    // to its keyword inside a block is never taken for it.
    int findDialogRecord(const QString& keyword) const;
    // Writes the two values of a settings record, appending the record when missing.
    void setSettingsRecord(const QString& keyword, const QString& first, const QString& second);

    // The lines of the record at r (its record length's worth, or fewer at the end).
    QStringList recordAt(int r) const;
    // The record at r and the tooltips that follow it (elementSpanIn).
    QStringList elementAt(int r) const;

    // Replaces removeCount lines from `at` with `inserted`: the one edit the undo
    // commands make, in either direction.
    void splice(int at, int removeCount, const QStringList& inserted);

    // Index of the "}EOP" that closes page's block by the page walk, or -1.
    int findBlockEnd(const QString& page) const;
    // Index of the page line of page's block, or -1.
    int findPageLine(const QString& page) const;

private:
    // Turns the compact form into the plain list (a const reader may ask for the list).
    void expand() const;

    mutable QStringList m_lines;
    mutable LineStore m_store;
    mutable bool m_compact = false;
};

// The lines of an element list, in either form, or of a plain QStringList, read alike: the
// helpers that walk records take this, so drawing and exporting never need the plain list.
class ListLines {
public:
    ListLines(const QStringList& lines) : m_plain(&lines) {}
    ListLines(const ElementList& list) : m_list(&list) {}

    int size() const { return m_plain ? int(m_plain->size()) : m_list->count(); }
    bool isEmpty() const { return size() == 0; }
    // The line at i, which must be inside the list.
    QString operator[](int i) const { return m_plain ? m_plain->at(i) : m_list->line(i); }
    bool is(int i, const QString& text) const { return m_plain ? m_plain->at(i) == text : m_list->lineIs(i, text); }

private:
    const QStringList* m_plain = nullptr;
    const ElementList* m_list = nullptr;
};

} // namespace morvane
