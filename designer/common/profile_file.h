// Profile files (the Windows INI format): single keys read and written one at a time,
// the way the settings file and the colour library are kept.
//
// Format: a line "[name]" opens a section; a line "key=value" below it holds a key;
// section and key names match without regard to case; values are read with the blanks
// (spaces and tabs) around them removed, then one pair of enclosing double or single
// quotes; lines starting with ";" and any other line without "=" are comments.
//
// A section that appears more than once is one section: its copies are read as if
// joined in file order, so when a key occurs more than once the first one counts,
// whichever copy holds it, and a write changes that same first occurrence (a new key
// goes to the end of the first copy). Files are single-byte text: each byte is one
// Latin-1 character.
//
// Any value without a line break reads back as written: a value with blanks at its ends,
// or one enclosed in quotes, is written inside double quotes.
//
// A write changes only the one line it concerns (or inserts one), so comments, blank
// lines, unknown keys and the file's own line breaks stay as they were; a missing file
// or section is created by the first write. Saves are atomic: a failed write leaves the
// file as it was and throws "Unable to write to %s".
#pragma once

#include "common/file_limits.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include <memory>

namespace morvane {

// The keys of a profile file as they were at one moment. Cheap to copy.
class ProfileSnapshot {
public:
    ProfileSnapshot();

    // The value of key in section, or defaultValue when the section or key is missing.
    QString read(const QString& section, const QString& key,
                 const QString& defaultValue = QString()) const;
    // The value read as an integer (decimal, or hexadecimal with "$" or "0x");
    // defaultValue when the key is missing or holds no number.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // The section names, and the key names of one section, in lower case, unordered.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // The file's bytes and an index of its key lines; values are read from the bytes
    // when asked for, so a snapshot costs little more than the file itself.
    struct Data;

private:
    friend class ProfileFile;
    explicit ProfileSnapshot(std::shared_ptr<const Data> data);
    // The first line of that section and key in file order, or -1.
    qsizetype find(const QString& section, const QString& key) const;
    std::shared_ptr<const Data> m_data;
};

// What a profile file may hold before it is refused unread: its size, and (above zero)
// its number of section lines; what names the file in the message.
struct ProfileLimits {
    qint64 maxBytes = kMaxSettingsBytes;
    int maxSections = 0;
    QString what = QStringLiteral("settings file");
};

// One key to write: section, key and the value text.
struct ProfileValue {
    QString section;
    QString key;
    QString value;
};

class ProfileFile {
public:
    explicit ProfileFile(QString path, ProfileLimits limits = ProfileLimits());

    const QString& path() const { return m_path; }

    // The file's current content. A missing or unreadable file reads as empty; a file
    // past the limits throws "'NAME' is too large for a ..." (or "... too many
    // sections ...") before it is read, and so does every read and write below.
    ProfileSnapshot snapshot() const;

    // Shorthands that take a fresh snapshot for one key.
    QString read(const QString& section, const QString& key,
                 const QString& defaultValue = QString()) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;

    // Sets one key. Line breaks in the value become blanks (one key is one line), and
    // characters beyond Latin-1 become "?". Throws "Unable to write to %s" when the
    // file cannot be written, including when it exists but is read-only.
    void write(const QString& section, const QString& key, const QString& value);
    // Sets several keys, in this order, with one save: either all are written or none.
    void write(const QList<ProfileValue>& values);

    bool exists() const;
    // Deletes the file when it exists; returns whether a file was deleted.
    bool remove();

private:
    // What identifies one version of the file on disk.
    struct Stamp {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp& o) const;
    };
    struct Cache {
        Stamp stamp;
        // False while the file is so fresh that a further change could keep the same
        // stamp; the content is then parsed again on every read.
        bool trusted = false;
        std::shared_ptr<const ProfileSnapshot::Data> values;
    };

    QString m_path;
    ProfileLimits m_limits;
    mutable Cache m_cache;
};

} // namespace morvane
