#include "scripts/sphere_import.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/text_lines.h"
#include "document/project_file.h"
#include "rendering/image_library.h"
#include "scripts/script_words.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace morvane {

namespace {

const QString kBlueDot = QStringLiteral("Blue dot.bmp");
const QString kOnMarker = QStringLiteral("ON=");
const QString kOnButtonMarker = QStringLiteral("ONBUTTON=");
const QString kPage = QStringLiteral("page");

// A section header as the scan compares it: the header text with every character
// lower-cased one for one, so its length is the length the comparison takes from a line.
QString lowerHeader(const QString& header)
{
    QString out = header;
    for (QChar& c : out)
        c = c.toLower();
    return out;
}

// Does the line begin with the header in any mix of letter case? The first
// header-length characters of the line are lower-cased and compared; a shorter line
// cannot match, whatever follows the header in a longer one does not matter.
bool beginsWithHeader(QStringView line, const QString& lowered)
{
    if (line.size() < lowered.size())
        return false;
    for (qsizetype i = 0; i < lowered.size(); ++i)
        if (line[i].toLower() != lowered[i])
            return false;
    return true;
}

// The length of the event marker a line begins with, 0 when it begins with none. The
// server reads "ON=" in any letter case, and the designer's own "55i - 99g" export writes
// "on=": matching only upper case would lose the events of every dialog it exported.
qsizetype eventMarkerLength(const QString& line)
{
    if (line.startsWith(kOnButtonMarker, Qt::CaseInsensitive))
        return kOnButtonMarker.size();
    if (line.startsWith(kOnMarker, Qt::CaseInsensitive))
        return kOnMarker.size();
    return 0;
}

bool isBlank(const QString& line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

} // namespace

SphereImport::SphereImport(const ImageLibrary& library) : m_library(library) {}

QString SphereImport::gumpPictureName(int artNumber)
{
    // At least four digits first, then the leading zeros go one at a time: so 0 leaves
    // nothing in front of the extension, as the picture folder has always named it.
    QString hex = QString::number(static_cast<quint32>(artNumber), 16).toUpper();
    hex = hex.rightJustified(4, QLatin1Char('0'));
    qsizetype zeros = 0;
    while (zeros < hex.size() && hex[zeros] == QLatin1Char('0'))
        ++zeros;
    return hex.mid(zeros) + QStringLiteral(".bmp");
}

QString SphereImport::resultMessage(ImportResult result, int stage, const QString& scriptPath)
{
    switch (result) {
    case ImportResult::NoFile:
        return QStringLiteral("No such file (") + scriptPath + QStringLiteral(")");
    case ImportResult::NoDialog:
        return QStringLiteral("I found no dialog in file with such name");
    case ImportResult::Incomplete:
        if (stage == 0)
            return QStringLiteral("Unable to find the text section");
        if (stage == 1)
            return QStringLiteral("Unable to find the buttons section");
        return QStringLiteral("Unable to find the next dialog or [EOF] section");
    case ImportResult::Complete:
        break;
    }
    return QString();
}

void SphereImport::reset()
{
    DATA.clear();
    FILEDATA.clear();
    ListBox2.clear();
    Memo1.clear();
    BUTTONDECODER.clear();
    m_errors.clear();
    m_result = ImportResult::NoFile;
    m_stage = 0;
    m_firstLine = m_textHeader = m_buttonHeader = m_endLine = -1;
    m_currentPage = 0;
    m_blocks.clear();
    m_blockOfPage.clear();
    m_buttonRecords.clear();
    m_textRecords.clear();
    m_buttonPictures.clear();
    m_buttonPicturesListed = false;
    m_buttonPicturesRead = 0;
    m_pictureOfUp.clear();
    m_progress = nullptr;
    m_progressStep = 1;
    m_progressNext = 0;
}

ImportResult SphereImport::run(const QString& scriptPath, const QString& dialogName, const Progress& progress)
{
    reset();
    if (progress)
        progress(0, 100);
    const QFileInfo info(scriptPath);
    if (scriptPath.isEmpty() || !info.exists() || info.isDir()) {
        m_errors.append(resultMessage(ImportResult::NoFile, 0, scriptPath));
        return m_result = ImportResult::NoFile;
    }
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(scriptPath));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(cannotOpenFile(scriptPath));
    return runOnScript(bytes, dialogName, progress);
}

ImportResult SphereImport::runOnScript(const QByteArray& script, const QString& dialogName,
                                       const Progress& progress)
{
    reset();
    m_progress = progress ? &progress : nullptr;
    FILEDATA = splitLines(script);
    const int maximum = std::max(int(FILEDATA.size()) - 1, 0);
    // A few hundred steps are all a progress bar can show.
    m_progressStep = std::max(1, maximum / 256);
    if (m_progress)
        (*m_progress)(0, maximum);

    if (!findHeader(dialogName)) {
        m_result = ImportResult::NoDialog;
    } else if (!findSections(dialogName)) {
        m_result = ImportResult::Incomplete;
    } else {
        readElementCommands();
        collectEvents();
        fillTexts();
        m_result = ImportResult::Complete;
    }
    if (m_progress)
        (*m_progress)(maximum, maximum);
    m_progress = nullptr;
    if (m_result != ImportResult::Complete) {
        DATA.clear();
        m_errors.append(resultMessage(m_result, m_stage, QString()));
    }
    return m_result;
}

void SphereImport::reportProgress(int position)
{
    if (m_progress && position >= m_progressNext) {
        (*m_progress)(position, std::max(int(FILEDATA.size()) - 1, 0));
        m_progressNext = position + m_progressStep;
    }
}

bool SphereImport::findHeader(const QString& name)
{
    const QString header = lowerHeader(QStringLiteral("[dialog ") + name + QStringLiteral("]"));
    for (int i = 0; i < FILEDATA.size(); ++i) {
        reportProgress(i);
        if (beginsWithHeader(FILEDATA[i], header)) {
            m_firstLine = i;
            return true;
        }
    }
    return false;
}

bool SphereImport::findSections(const QString& name)
{
    const QString textHeader = lowerHeader(QStringLiteral("[dialog ") + name + QStringLiteral(" text]"));
    const QString buttonHeader = lowerHeader(QStringLiteral("[dialog ") + name + QStringLiteral(" button]"));
    const QString anyDialog = QStringLiteral("[dialog");
    const QString endOfFile = QStringLiteral("[eof]");
    m_stage = 0;
    // The header line itself is looked at too; a line that moves the scan on to the
    // next stage is not tested again for that stage.
    for (int i = m_firstLine; i < FILEDATA.size(); ++i) {
        reportProgress(i);
        const QString& line = FILEDATA[i];
        if (m_stage == 0) {
            if (beginsWithHeader(line, textHeader)) {
                m_textHeader = i;
                m_stage = 1;
            }
        } else if (m_stage == 1) {
            if (beginsWithHeader(line, buttonHeader)) {
                m_buttonHeader = i;
                m_stage = 2;
            }
        } else if (beginsWithHeader(line, anyDialog) || beginsWithHeader(line, endOfFile)) {
            m_endLine = i;
            return true;
        }
    }
    return false;
}

void SphereImport::addToCurrentPage(const QStringList& record)
{
    // Blocks are kept apart while the commands are read, so adding is a lookup instead
    // of a walk over everything built so far; the list is assembled in creation order.
    auto found = m_blockOfPage.constFind(m_currentPage);
    if (found == m_blockOfPage.constEnd()) {
        found = m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
        m_blocks.push_back({m_currentPage, {}});
    }
    m_blocks[*found].lines.append(record);
}

void SphereImport::readElementCommands()
{
    m_currentPage = 0;
    m_blocks.push_back({0, {}});
    m_blockOfPage.insert(0, 0);

    for (int i = m_firstLine; i <= m_endLine; ++i) {
        ScriptWords words(FILEDATA[i]);
        const QStringView command = words.command();
        if (command.size() == kPage.size() && beginsWithHeader(command, kPage)) {
            m_currentPage = words.nextNumber();
            if (!m_blockOfPage.contains(m_currentPage)) {
                m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
                m_blocks.push_back({m_currentPage, {}});
            }
        } else if (command == kw::GUMPPIC) {
            const int x = words.nextNumber();
            const int y = words.nextNumber();
            const int art = words.nextNumber();
            addToCurrentPage({kw::GUMPPIC, QString::number(x), QString::number(y), gumpPictureName(art)});
        } else if (command == kw::TEXT) {
            QStringList record{kw::TEXT};
            for (int k = 0; k < 4; ++k)
                record.append(QString::number(words.nextNumber()));
            addToCurrentPage(record);
        } else if (command == kw::BUTTON) {
            const int x = words.nextNumber();
            const int y = words.nextNumber();
            const int up = words.nextNumber();
            const int down = words.nextNumber(); // the library lookup goes by the up picture only
            const int close = words.nextNumber();
            const int page = words.nextNumber();
            const int number = words.nextNumber();
            // The button number stands in the events field until the events are found.
            addToCurrentPage({kw::BUTTON, QString::number(x), QString::number(y), buttonPicture(up, down),
                              QString::number(close), QString::number(page), QStringLiteral("0"),
                              QString::number(number)});
        } else if (command == kw::RESIZEPIC) {
            QStringList record{kw::RESIZEPIC};
            for (int k = 0; k < 5; ++k)
                record.append(QString::number(words.nextNumber()));
            record[3] += QStringLiteral(".bmp");
            addToCurrentPage(record);
        }
    }

    // The records are walked by their lengths, not by looking for keywords, so the
    // record indices stay right whatever the values turn into later.
    QStringList lines;
    for (const Block& block : m_blocks) {
        lines.append(kw::BOP);
        lines.append(QString::number(block.page));
        for (int k = 0; k < block.lines.size(); k += recordLength(block.lines[k])) {
            if (block.lines[k] == kw::BUTTON)
                m_buttonRecords.push_back(int(lines.size()) + k);
            else if (block.lines[k] == kw::TEXT)
                m_textRecords.push_back(int(lines.size()) + k);
        }
        lines.append(block.lines);
        lines.append(kw::EOP);
    }
    m_blocks.clear();
    m_blockOfPage.clear();
    DATA.setLines(lines);
}

QString SphereImport::buttonPicture(int up, int down)
{
    if (!m_buttonPicturesListed) {
        m_buttonPictures = m_library.listPictures(LibraryKind::Button);
        m_buttonPicturesListed = true;
    }
    // The first picture in sorted order whose description names this up picture wins.
    // Earlier lookups have read the descriptions up to m_buttonPicturesRead already, and
    // every one of those was readable, so a lookup fails at exactly the file it would
    // fail at if it started from the first picture again.
    const auto known = m_pictureOfUp.constFind(up);
    if (known != m_pictureOfUp.constEnd())
        return *known;
    while (m_buttonPicturesRead < m_buttonPictures.size()) {
        const QString& picture = m_buttonPictures[m_buttonPicturesRead++];
        try {
            BUTTONDECODER = m_library.readButtonDescription(picture);
        } catch (const Error&) {
            throw Error(cannotOpenFile(m_library.base() + ImageLibrary::folder(LibraryKind::Button) +
                                       ImageLibrary::replaceExtension(picture, QStringLiteral(".cs"))));
        }
        if (BUTTONDECODER.isEmpty())
            throw Error(listIndexOutOfBounds(0));
        const int value = toInt(QStringLiteral("0x") + BUTTONDECODER[0]);
        const QString name = ImageLibrary::replaceExtension(picture, QStringLiteral(".BMP"));
        if (!m_pictureOfUp.contains(value))
            m_pictureOfUp.insert(value, name);
        if (value == up)
            return name;
    }
    if (m_newButton) {
        const QString made = m_newButton(up, down);
        if (!made.isEmpty()) {
            m_pictureOfUp.insert(up, made);
            return made;
        }
    }
    return kBlueDot;
}

namespace {

// A value taken from the script, made safe to stand as one line of the element list: a
// line equal to a keyword would be taken for structure by every later page walk, and the
// byte 0x1F would come back from a saved project as a line break. problem says what was
// changed, for the error list; it is empty when the value was kept as it is.
struct SafeValue {
    QString text;
    QString problem;
};

SafeValue makeSafe(QString value)
{
    SafeValue out;
    const QChar separator = QLatin1Char(project_file::kLineBreakInValue);
    if (value.contains(separator)) {
        value.replace(separator, QLatin1Char(' '));
        out.problem = QStringLiteral(": the byte 0x1F, which project files use for line "
                                     "breaks, stored as a blank");
    }
    if (isKeyword(value)) {
        out.problem = QStringLiteral(": the project file keyword ") + value +
                      QStringLiteral(", stored with a blank after it");
        value += QLatin1Char(' ');
    }
    out.text = std::move(value);
    return out;
}

} // namespace

void SphereImport::collectEvents()
{
    // One pass over the dialog indexes its event markers. stops holds, in order, every
    // line that ends an events block (a line beginning with a marker, then the end line);
    // firstStop maps the text after a marker to the first stop that is exactly that
    // marker, so each button finds its block without scanning the dialog again.
    std::vector<int> stops;
    QHash<QString, int> firstStop;
    for (int i = m_firstLine; i < m_endLine; ++i) {
        const QString& line = FILEDATA[i];
        const qsizetype marker = eventMarkerLength(line);
        if (marker == 0)
            continue;
        const QString key = line.mid(marker);
        if (!firstStop.contains(key))
            firstStop.insert(key, int(stops.size()));
        stops.push_back(i);
    }
    stops.push_back(m_endLine);

    // Buttons of the same number share their events text (QString shares its data), so
    // memory stays within the size of the script however many buttons name one block.
    QHash<int, SafeValue> eventsOfStop;
    for (const int b : m_buttonRecords) {
        const QString number = DATA.line(b + 7);
        const auto found = firstStop.constFind(number);
        if (found == firstStop.constEnd())
            continue; // no events: the number stays in the events field
        auto events = eventsOfStop.find(*found);
        if (events == eventsOfStop.end()) {
            Memo1.clear();
            for (int i = stops[*found] + 1; i < stops[*found + 1]; ++i)
                Memo1.append(FILEDATA[i]);
            // Blank lines at the end of a block are the gap before the next section, not
            // part of the events: the designer's own events texts never end in one.
            while (!Memo1.isEmpty() && isBlank(Memo1.last()))
                Memo1.removeLast();
            events = eventsOfStop.insert(*found, makeSafe(Memo1.join(QLatin1Char('\n'))));
        }
        if (!events->problem.isEmpty())
            m_errors.append(QStringLiteral("EVENTS (") + number + QStringLiteral(")") + events->problem);
        DATA.setLine(b + 6, events->text.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        DATA.setLine(b + 7, events->text);
    }
    Memo1.clear();
}

void SphereImport::fillTexts()
{
    ListBox2 = FILEDATA.mid(m_textHeader + 1, m_buttonHeader - m_textHeader - 1);
    QHash<int, SafeValue> safeTexts;
    for (const int t : m_textRecords) {
        const QString index = DATA.line(t + 4);
        const std::optional<int> k = tryToInt(index);
        if (!k || *k < 0 || *k >= ListBox2.size()) {
            m_errors.append(QStringLiteral("NO SUCH TEXT (") + index + QStringLiteral(")"));
            continue;
        }
        auto text = safeTexts.find(*k);
        if (text == safeTexts.end())
            text = safeTexts.insert(*k, makeSafe(ListBox2[*k]));
        if (!text->problem.isEmpty())
            m_errors.append(QStringLiteral("TEXT (") + index + QStringLiteral(")") + text->problem);
        DATA.setLine(t + 4, text->text);
    }
}

} // namespace morvane
