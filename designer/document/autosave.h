// Autosave: a rotating set of copies of the element list, "Auto.0" to "Auto.<total>" in
// the base folder's "AutoSave" folder, with the index of the next copy kept in the
// settings file as "AutoCurrent" of section "Files", so the rotation survives restarts.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace morvane {

// One autosave file found on disk, as File > "Open Autosave..." lists it.
struct AutosaveFile {
    QString path;
    int index = 0;
    QDateTime modified;
    int elementCount = 0; // element records (gumppic, button, text, resizepic)
};

class Autosave {
public:
    // folder: where the copies go (base folder + "AutoSave/"); settingsPath: the
    // settings file that holds the total ("AutoT") and the index ("AutoCurrent").
    Autosave(QString folder, QString settingsPath);

    const QString& folder() const { return m_folder; }
    const QString& settingsPath() const { return m_settingsPath; }
    // The autosave file of an index: folder + "Auto." + index.
    QString pathOf(int index) const;

    // The ranges the Options dialog offers: "Every" 1 to 60 minutes, "Total" 1 to 20.
    static constexpr int kMaxEveryMinutes = 60;
    static constexpr int kMaxTotal = 20;
    // The timer's interval in milliseconds for an "Every" from the settings file, held
    // to its range, so a hand-edited value never overflows.
    static int intervalMs(int everyMinutes);

    // The total and the index as the settings file holds them now; a missing key or
    // one that holds no number reads as its default (5 and 0). The total is held to
    // its range of 1 to kMaxTotal.
    int total() const;
    int currentIndex() const;

    // One autosave, whatever changed: writes lines to the file of the current index
    // (atomically, creating the folder when missing), then stores the next index (0
    // after the total) as "AutoCurrent" and returns it. Throws "Cannot create file %s"
    // with the index left as it was when the copy cannot be written, and "Unable to
    // write to %s" when the settings file cannot take the new index.
    int save(const QStringList& lines);

    // What an automatic autosave (the timer, the redraw) did.
    struct Outcome {
        bool written = false;
        std::optional<int> nextIndex; // when written
        // The failure to show the user: set only for the first failure after a
        // success, so a folder that stays unwritable is not reported on every redraw.
        QString errorToShow;
    };
    // An autosave that writes nothing when lines equal the last copy written (or the
    // baseline set since), and never throws.
    Outcome saveIfChanged(const QStringList& lines);

    // The lines that count as saved already: a new or just opened document is not
    // copied until it changes.
    void setBaseline(const QStringList& lines);

    // The autosave files in folder ("Auto." and a number), newest first; files of the
    // same time by index, highest first. Files that cannot be read are left out.
    static QList<AutosaveFile> list(const QString& folder);

private:
    QString m_folder;
    QString m_settingsPath;
    std::optional<QStringList> m_lastSaved;
    bool m_failing = false;
};

// The number of element records in a list of lines.
int countElements(const QStringList& lines);

} // namespace morvane
