// The packed container of newer game clients ("*LegacyMUL.uop"): a header, a chain of
// tables of entries named by a 64-bit hash of their file name, each entry stored or
// deflated. Shared by the gump art and the item art readers.
#pragma once

#include "client/mapped_file.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace morvane {

// Where one entry's data lies in its file.
struct ClientEntry {
    qint64 offset = -1;      // of the data (after any entry header); -1 when unusable
    quint32 stored = 0;      // bytes on disk
    quint32 unpacked = 0;    // bytes once inflated (packed form)
    quint16 compression = 0; // packed form: 0 stored, 1 deflated
    quint16 width = 0;       // a picture size the index holds (the gump index pair)
    quint16 height = 0;
    bool present = false;
};

// Reads the table chain of a mapped packed file. For every used slot, slotOf(hash)
// gives the entry to fill, or nullptr for a name the reader does not want; an entry
// already present keeps the first slot of its name. A chain that loops or leaves the
// file ends there. Returns false when the file is no packed file; *usedSlots counts the
// slots in use.
bool readPackedIndex(const MappedFile& file, const std::function<ClientEntry*(quint64 hash)>& slotOf,
                     int* usedSlots);

// The note for an entry whose file no longer holds it: the file shrank since it was
// opened (a patcher rewriting the client while the designer runs).
QString cutShortProblem();

// The bytes of a packed entry, inflated when deflated: *data and *size point into the
// file or into scratch. False with *problem set when the entry is damaged or would
// inflate past maxUnpacked bytes.
bool packedEntryBytes(const MappedFile& file, const ClientEntry& entry, qint64 maxUnpacked,
                      QByteArray& scratch, const uchar** data, qint64* size, QString* problem);

} // namespace morvane
