#include "scripts/sphere_import.h"

#include "common/error.h"
#include "common/file_limits.h"
#include "common/numbers.h"
#include "document/button_record.h"
#include "document/element_kinds.h"
#include "document/project_file.h"
#include "document/verbatim_line.h"
#include "rendering/button_plate.h"
#include "rendering/image_library.h"
#include "scripts/event_markers.h"
#include "scripts/script_layout.h"
#include "scripts/script_sections.h"
#include "scripts/script_words.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace morvane {

namespace {

// A line the server skips: blank, or a comment.
bool isNoKey(QStringView line)
{
    const QStringView trimmed = trimmedLine(line);
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//"));
}

bool isBlank(const QString& line)
{
    return trimmedLine(line).isEmpty();
}

// Hexadecimal as library descriptions write art numbers; negative numbers as their
// 32-bit pattern.
QString hex(int number)
{
    return QString::number(quint32(number), 16).toUpper();
}


// The text of a number of the layout. The small numbers a dialog repeats (positions,
// flags, hues) share one text each, so a huge dialog's records hold references instead
// of a string of their own per field.
QString numberText(int n)
{
    constexpr int kShared = 1024;
    static const std::vector<QString> shared = [] {
        std::vector<QString> texts(kShared);
        for (int k = 0; k < kShared; ++k)
            texts[std::size_t(k)] = QString::number(k);
        return texts;
    }();
    return n >= 0 && n < kShared ? shared[std::size_t(n)] : QString::number(n);
}

quint64 artKey(int up, int down)
{
    return (quint64(quint32(up)) << 32) | quint32(down);
}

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

// Walks the layout section of a dialog line by line as the server reads it: the first
// line that is neither blank nor a comment is the position line when it looks like one.
template <typename Visit> void walkLayout(const QStringList& lines, const ScriptSection& section, Visit visit)
{
    bool first = true;
    for (int i = section.header + 1; i < section.end; ++i) {
        const QString& text = lines[i];
        if (isNoKey(text))
            continue;
        const LayoutLine line = first && looksLikeOrigin(text) ? readOriginLine(text) : readLayoutLine(text);
        first = false;
        visit(i, line);
    }
}

// Hands every button number its events block: the first block, in file order, whose
// marker names the number or a range holding it. Each number is handed out once, so the
// work grows with the numbers and blocks, not with their product.
class BlockAssignment {
public:
    explicit BlockAssignment(std::vector<int> numbers) : m_numbers(std::move(numbers))
    {
        std::sort(m_numbers.begin(), m_numbers.end());
        m_numbers.erase(std::unique(m_numbers.begin(), m_numbers.end()), m_numbers.end());
        m_block.assign(m_numbers.size(), -1);
        m_next.resize(m_numbers.size() + 1);
        std::iota(m_next.begin(), m_next.end(), 0);
    }

    // Gives block the numbers from low to high that have none yet; false when it got none.
    bool give(int block, int low, int high)
    {
        bool given = false;
        std::size_t k = std::lower_bound(m_numbers.begin(), m_numbers.end(), low) - m_numbers.begin();
        for (k = unassigned(k); k < m_numbers.size() && m_numbers[k] <= high; k = unassigned(k + 1)) {
            m_block[k] = block;
            m_next[k] = k + 1;
            given = true;
        }
        return given;
    }

    // The block of a number, -1 when none.
    int blockOf(int number) const
    {
        const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), number);
        if (it == m_numbers.end() || *it != number)
            return -1;
        return m_block[std::size_t(it - m_numbers.begin())];
    }

private:
    // The first index from k on that has no block yet, shortening the path as it goes.
    std::size_t unassigned(std::size_t k)
    {
        std::size_t root = k;
        while (m_next[root] != root)
            root = m_next[root];
        while (m_next[k] != root) {
            const std::size_t up = m_next[k];
            m_next[k] = root;
            k = up;
        }
        return root;
    }

    std::vector<int> m_numbers;
    std::vector<int> m_block;
    std::vector<std::size_t> m_next;
};


} // namespace

SphereImport::SphereImport(const ImageLibrary& library) : m_library(library) {}

QString SphereImport::gumpPictureName(int artNumber)
{
    // At least four digits first, then the leading zeros go one at a time: so 0 leaves
    // nothing in front of the extension, as the picture folder has always named it.
    QString name = hex(artNumber).rightJustified(4, QLatin1Char('0'));
    qsizetype zeros = 0;
    while (zeros < name.size() && name[zeros] == QLatin1Char('0'))
        ++zeros;
    return name.mid(zeros) + QStringLiteral(".bmp");
}

QString SphereImport::resultMessage(ImportResult result, const QString& scriptPath)
{
    switch (result) {
    case ImportResult::NoFile:
        return QStringLiteral("No such file (") + scriptPath + QStringLiteral(")");
    case ImportResult::NoDialog:
        return QStringLiteral("I found no dialog in file with such name");
    case ImportResult::Complete:
        break;
    }
    return QString();
}

QByteArray SphereImport::readScript(const QString& scriptPath)
{
    const QFileInfo info(scriptPath);
    if (scriptPath.isEmpty() || !info.exists() || info.isDir())
        throw Error(resultMessage(ImportResult::NoFile, scriptPath));
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(scriptPath));
    return readAtMost(file, kMaxScriptBytes, QStringLiteral("script"));
}

std::vector<ScriptDialog> SphereImport::listDialogs(const QByteArray& script)
{
    const QStringList lines = scriptLines(script);
    return listDialogs(lines, ScriptSections(lines));
}

std::vector<ScriptDialog> SphereImport::listDialogs(const QStringList& lines, const ScriptSections& sections)
{
    std::vector<ScriptDialog> out;
    for (const ScriptSection* section : sections.dialogs()) {
        ScriptDialog dialog{section->name, section->header, 0};
        walkLayout(lines, *section, [&](int, const LayoutLine& line) {
            if (isElementCommand(line))
                ++dialog.elements;
        });
        out.push_back(dialog);
    }
    return out;
}

QImage SphereImport::buttonPlaceholder(int up, int down)
{
    return buttonArtPlate(up, down);
}

QStringList SphereImport::addNewButtonEntries(ImageLibrary& library)
{
    QStringList done;
    QHash<QString, QString> entryOf; // art line -> picture field of its new entry
    const QString folder = ImageLibrary::folder(LibraryKind::Button);
    for (const NewButtonEntry& entry : m_newButtons) {
        QString picture = library.addClientButton(entry.up, entry.down);
        if (picture.isEmpty()) {
            // A placeholder plate named by the two numbers, without taking the name of a
            // picture that is there already.
            const QString base = hex(entry.up) + QLatin1Char(' ') + hex(entry.down);
            QString name = base;
            for (int n = 2; !library.resolve(folder + name + QStringLiteral(".bmp")).isEmpty() ||
                            !library.resolve(folder + name + QStringLiteral(".cs")).isEmpty();
                 ++n)
                name = base + QStringLiteral(" %1").arg(n);
            library.writeButtonEntry(name, buttonPlaceholder(entry.up, entry.down), hex(entry.up),
                                     hex(entry.down));
            picture = name + QStringLiteral(".BMP");
        }
        entryOf.insert(buttonArtLine(entry.up, entry.down), picture);
        done.append(QStringLiteral("Button art %1 %2 added to the library as %3")
                        .arg(hex(entry.up), hex(entry.down), picture));
    }
    m_newButtons.clear();
    QStringList lines = DATA.lines();
    for (int i = 0; i + 3 < lines.size(); ++i)
        if (lines[i] == kw::BUTTON && isKindAt(lines, i)) {
            const auto found = entryOf.constFind(lines[i + 3]);
            if (found != entryOf.constEnd())
                lines[i + 3] = *found;
        }
    DATA.setLines(lines);
    return done;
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
    m_firstLine = m_endLine = -1;
    m_currentPage = 0;
    m_group = 0;
    m_laterKinds = false;
    m_blocks.clear();
    m_blockOfPage.clear();
    m_buttons.clear();
    m_hasLocation = m_noClose = m_noMove = false;
    m_locationX = m_locationY = 0;
    m_closeEvents.clear();
    m_otherEvents.clear();
    m_buttonPictures.clear();
    m_buttonPicturesListed = false;
    m_buttonPicturesRead = 0;
    m_pictureOfArt.clear();
    m_newButtons.clear();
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
        m_errors.append(resultMessage(ImportResult::NoFile, scriptPath));
        return m_result = ImportResult::NoFile;
    }
    return runOnScript(readScript(scriptPath), dialogName, progress);
}

ImportResult SphereImport::runOnScript(const QByteArray& script, const QString& dialogName,
                                       const Progress& progress)
{
    reset();
    m_progress = progress ? &progress : nullptr;
    FILEDATA = scriptLines(script);
    const int maximum = std::max(int(FILEDATA.size()) - 1, 0);
    // A few hundred steps are all a progress bar can show.
    m_progressStep = std::max(1, maximum / 256);
    if (m_progress)
        (*m_progress)(0, maximum);

    const ScriptSections sections(FILEDATA, [this](int position) { reportProgress(position); });
    readDialog(sections, dialogName);
    if (m_progress)
        (*m_progress)(maximum, maximum);
    m_progress = nullptr;
    return m_result;
}

ImportResult SphereImport::runOnSections(const QStringList& lines, const ScriptSections& sections,
                                         const QString& dialogName)
{
    reset();
    FILEDATA = lines;
    return readDialog(sections, dialogName);
}

ImportResult SphereImport::readDialog(const ScriptSections& sections, const QString& dialogName)
{
    const ScriptSection* layout = sections.find(dialogName, DialogPart::Layout);
    if (!layout) {
        m_result = ImportResult::NoDialog;
    } else {
        m_firstLine = layout->header;
        m_endLine = layout->end;
        readTexts(sections.find(dialogName, DialogPart::Text));
        readLayout(*layout);
        readEvents(sections.find(dialogName, DialogPart::Button));
        assemble();
        m_result = ImportResult::Complete;
    }
    if (m_result != ImportResult::Complete) {
        DATA.clear();
        m_errors.append(resultMessage(m_result, QString()));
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

void SphereImport::listLine(int index, const QString& why)
{
    m_errors.append(
        QStringLiteral("Line %1 %2: %3").arg(index + 1).arg(why, trimmedLine(FILEDATA.at(index)).toString()));
}

void SphereImport::keepVerbatim(int index, const QString& why)
{
    const QString& raw = FILEDATA.at(index);
    m_errors.append(QStringLiteral("Line %1 kept as written (%2): %3")
                        .arg(index + 1)
                        .arg(why, trimmedLine(raw).toString()));
    const SafeValue line = makeSafe(raw);
    if (!line.problem.isEmpty())
        m_errors.append(QStringLiteral("LINE (%1)").arg(index + 1) + line.problem);
    const QPoint at = verbatimPosition(raw).value_or(QPoint());
    // A command that names a text of the text section by a number keeps that text, so
    // the export can give it the index the text gets there.
    QString text;
    ScriptWords words(withoutComment(raw));
    const int k = textIndexWord(words.command());
    QStringView word;
    for (int n = 1; n <= k; ++n)
        word = words.nextWord();
    if (k > 0 && isWholeScriptNumber(word)) {
        const int named = *scriptNumber(word);
        if (named >= 0 && named < ListBox2.size())
            text = makeSafe(ListBox2[named]).text;
    }
    m_laterKinds = true;
    addToCurrentPage({kw::VERBATIM, QString::number(at.x()), QString::number(at.y()), line.text, text});
}

void SphereImport::readTexts(const ScriptSection* section)
{
    // Blank lines and comments are no texts: the server skips them when it counts.
    if (!section)
        return;
    for (int i = section->header + 1; i < section->end; ++i)
        if (!isNoKey(FILEDATA.at(i)))
            ListBox2.append(FILEDATA.at(i));
}

void SphereImport::addToCurrentPage(QStringList record)
{
    // Blocks are kept apart while the commands are read, so adding is a lookup instead
    // of a walk over everything built so far; the list is assembled in creation order.
    auto found = m_blockOfPage.constFind(m_currentPage);
    if (found == m_blockOfPage.constEnd()) {
        found = m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
        m_blocks.push_back({m_currentPage, {}});
    }
    QStringList& lines = m_blocks[*found].lines;
    for (QString& line : record)
        lines.append(std::move(line));
}

void SphereImport::readLayout(const ScriptSection& section)
{
    m_currentPage = 0;
    // Page 0's block grows into the whole list (see assemble): it starts with the lines
    // that open the list, the format line first, which goes again when no later kind
    // was read.
    m_blocks.push_back({0, {kw::FORMAT2, kw::BOP, QStringLiteral("0")}});
    m_blockOfPage.insert(0, 0);
    QHash<int, SafeValue> safeTexts;
    m_group = 0;
    int depth = 0; // the nesting of the script's logic around the line
    // The text with index k of the text section, made safe; a missing one is listed and
    // its index stands in for it, as for a text element.
    const auto indexedText = [&](int k) {
        if (k < 0 || k >= ListBox2.size()) {
            m_errors.append(QStringLiteral("NO SUCH TEXT (%1)").arg(k));
            return QString::number(k);
        }
        auto safe = safeTexts.find(k);
        if (safe == safeTexts.end())
            safe = safeTexts.insert(k, makeSafe(ListBox2[k]));
        if (!safe->problem.isEmpty())
            m_errors.append(QStringLiteral("TEXT (%1)").arg(k) + safe->problem);
        return safe->text;
    };
    const auto inlineText = [&](int i, const QString& text) {
        const SafeValue safe = makeSafe(text);
        if (!safe.problem.isEmpty())
            m_errors.append(QStringLiteral("TEXT (line %1)").arg(i + 1) + safe.problem);
        return safe.text;
    };
    const auto addLater = [&](QStringList record) {
        m_laterKinds = true;
        addToCurrentPage(std::move(record));
    };

    walkLayout(FILEDATA, section, [&](int i, const LayoutLine& line) {
        const int nesting = depth;
        depth = std::max(0, depth + logicDepthChange(FILEDATA.at(i)));
        if (line.command == LayoutCommand::Origin && line.problem != LayoutProblem::None) {
            // The position line is the location record; one the designer cannot read
            // leaves the record out, and the export asks for it.
            listLine(i, QStringLiteral("not imported (") + layoutProblemText(line.problem) +
                            QStringLiteral(")"));
            return;
        }
        if (line.problem == LayoutProblem::HueNotKept) {
            listLine(i, QStringLiteral("imported without ") + layoutProblemText(line.problem));
        } else if (line.problem != LayoutProblem::None) {
            keepVerbatim(i, layoutProblemText(line.problem));
            return;
        }
        // A flag set only under a condition stays under it.
        if (nesting > 0 && (line.command == LayoutCommand::NoClose || line.command == LayoutCommand::NoMove)) {
            keepVerbatim(i, QStringLiteral("a flag inside script logic"));
            return;
        }
        const auto& v = line.values;
        const auto number = [&](int k) { return numberText(v[k]); };
        switch (line.command) {
        case LayoutCommand::None:
        case LayoutCommand::Other:
            break;
        case LayoutCommand::Origin:
            m_hasLocation = true;
            m_locationX = v[0];
            m_locationY = v[1];
            break;
        case LayoutCommand::NoClose:
            m_noClose = true;
            break;
        case LayoutCommand::NoMove:
            m_noMove = true;
            break;
        case LayoutCommand::Page:
            m_currentPage = v[0];
            if (!m_blockOfPage.contains(m_currentPage)) {
                m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
                m_blocks.push_back({m_currentPage, {}});
            }
            break;
        case LayoutCommand::Gumppic:
            if (v[3] != 0)
                addLater({kw::GUMPPICHUE, number(0), number(1), gumpPictureName(v[2]), number(3)});
            else
                addToCurrentPage({kw::GUMPPIC, number(0), number(1), gumpPictureName(v[2])});
            break;
        case LayoutCommand::GumppicTiled:
            addLater({kw::GUMPPICTILED, number(0), number(1), number(2), number(3), gumpPictureName(v[4])});
            break;
        case LayoutCommand::CheckerTrans:
            addLater({kw::CHECKERTRANS, number(0), number(1), number(2), number(3)});
            break;
        case LayoutCommand::HtmlGump:
            addLater({kw::HTMLGUMP, number(0), number(1), number(2), number(3), number(5), number(6),
                      indexedText(v[4])});
            break;
        case LayoutCommand::DHtmlGump:
            addLater({kw::DHTMLGUMP, number(0), number(1), number(2), number(3), number(4), number(5),
                      inlineText(i, line.text)});
            break;
        case LayoutCommand::CroppedText:
            addLater(
                {kw::CROPPEDTEXT, number(0), number(1), number(2), number(3), number(4), indexedText(v[5])});
            break;
        case LayoutCommand::DCroppedText:
            addLater({kw::DCROPPEDTEXT, number(0), number(1), number(2), number(3), number(4),
                      inlineText(i, line.text)});
            break;
        case LayoutCommand::TextEntry:
            addLater({kw::TEXTENTRY, number(0), number(1), number(2), number(3), number(4), number(5),
                      indexedText(v[6])});
            break;
        case LayoutCommand::DTextEntry:
            addLater({kw::DTEXTENTRY, number(0), number(1), number(2), number(3), number(4), number(5),
                      inlineText(i, line.text)});
            break;
        case LayoutCommand::TextEntryLimited:
            addLater({kw::TEXTENTRYLIMITED, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(7), indexedText(v[6])});
            break;
        case LayoutCommand::DTextEntryLimited:
            addLater({kw::DTEXTENTRYLIMITED, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(6), inlineText(i, line.text)});
            break;
        case LayoutCommand::CheckBox:
            addLater({kw::CHECKBOX, number(0), number(1), number(2), number(3), number(4), number(5)});
            break;
        case LayoutCommand::Radio:
            addLater({kw::RADIO, number(0), number(1), number(2), number(3), number(4), number(5),
                      QString::number(m_group)});
            break;
        case LayoutCommand::Group:
            m_group = v[0];
            break;
        case LayoutCommand::TilePic:
            addLater({kw::TILEPIC, number(0), number(1), number(2)});
            break;
        case LayoutCommand::TilePicHue:
            addLater({kw::TILEPICHUE, number(0), number(1), number(2), number(3)});
            break;
        case LayoutCommand::XmfHtmlGump:
            addLater({kw::XMFHTMLGUMP, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(6)});
            break;
        case LayoutCommand::XmfHtmlGumpColor:
            addLater({kw::XMFHTMLGUMPCOLOR, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(6), number(7)});
            break;
        case LayoutCommand::XmfHtmlTok:
            addLater({kw::XMFHTMLTOK, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(6), number(7), inlineText(i, line.text)});
            break;
        case LayoutCommand::Tooltip:
            addLater({kw::TOOLTIP, number(0), inlineText(i, line.text)});
            break;
        case LayoutCommand::ButtonTileArt: {
            // Its events are found by its id as a button's are; until then they are empty.
            addLater({kw::BUTTONTILEART, number(0), number(1), number(2), number(3), number(4), number(5),
                      number(6), number(7), number(8), number(9), number(10), QString()});
            const int block = m_blockOfPage.value(m_currentPage);
            m_buttons.push_back({block, int(m_blocks[std::size_t(block)].lines.size()) - 13, v[6], true});
            break;
        }
        case LayoutCommand::Text: {
            QString text = number(3);
            if (v[3] < 0 || v[3] >= ListBox2.size()) {
                m_errors.append(QStringLiteral("NO SUCH TEXT (") + text + QStringLiteral(")"));
            } else {
                auto safe = safeTexts.find(v[3]);
                if (safe == safeTexts.end())
                    safe = safeTexts.insert(v[3], makeSafe(ListBox2[v[3]]));
                if (!safe->problem.isEmpty())
                    m_errors.append(QStringLiteral("TEXT (") + text + QStringLiteral(")") + safe->problem);
                text = safe->text;
            }
            addToCurrentPage({kw::TEXT, number(0), number(1), number(2), text});
            break;
        }
        case LayoutCommand::DText: {
            const SafeValue safe = makeSafe(line.text);
            if (!safe.problem.isEmpty())
                m_errors.append(QStringLiteral("TEXT (line %1)").arg(i + 1) + safe.problem);
            addToCurrentPage({kw::TEXT, number(0), number(1), number(2), safe.text});
            break;
        }
        case LayoutCommand::Button: {
            const QString picture = buttonPicture(v[2], v[3]);
            // The id and the events are filled in once the button section is read.
            addToCurrentPage({kw::BUTTON, number(0), number(1), picture, number(4), number(5),
                              QStringLiteral("0"), QString()});
            const int block = m_blockOfPage.value(m_currentPage);
            m_buttons.push_back({block, int(m_blocks[std::size_t(block)].lines.size()) - 8, v[6]});
            break;
        }
        case LayoutCommand::Resizepic:
            addToCurrentPage({kw::RESIZEPIC, number(0), number(1), number(2) + QStringLiteral(".bmp"),
                              number(3), number(4)});
            break;
        }
    });
}

QString SphereImport::buttonPicture(int up, int down)
{
    if (!m_buttonPicturesListed) {
        m_buttonPictures = m_library.listPictures(LibraryKind::Button);
        m_buttonPicturesListed = true;
    }
    // The first picture in sorted order whose description names both pictures wins.
    // Earlier lookups have read the descriptions up to m_buttonPicturesRead already, and
    // every one of those was readable, so a lookup fails at exactly the file it would
    // fail at if it started from the first picture again.
    const quint64 key = artKey(up, down);
    const auto known = m_pictureOfArt.constFind(key);
    if (known != m_pictureOfArt.constEnd())
        return *known;
    while (m_buttonPicturesRead < m_buttonPictures.size()) {
        const QString& picture = m_buttonPictures[m_buttonPicturesRead++];
        try {
            BUTTONDECODER = m_library.readButtonDescription(picture);
        } catch (const Error&) {
            throw Error(cannotOpenFile(m_library.base() + ImageLibrary::folder(LibraryKind::Button) +
                                       ImageLibrary::replaceExtension(picture, QStringLiteral(".cs"))));
        }
        for (int k = 0; k < 2; ++k)
            if (BUTTONDECODER.size() <= k)
                throw Error(listIndexOutOfBounds(k));
        const quint64 art = artKey(toInt(QStringLiteral("0x") + BUTTONDECODER[0]),
                                   toInt(QStringLiteral("0x") + BUTTONDECODER[1]));
        const QString name = ImageLibrary::replaceExtension(picture, QStringLiteral(".BMP"));
        if (!m_pictureOfArt.contains(art))
            m_pictureOfArt.insert(art, name);
        if (art == key)
            return name;
    }

    // No entry holds this pair: the button keeps its art numbers, drawn from the game
    // client or as a marked plate, and the library is left alone.
    const QString picture = buttonArtLine(up, down);
    m_newButtons.push_back({up, down});
    m_pictureOfArt.insert(key, picture);
    m_errors.append(QStringLiteral("Button art %1 %2 is in no library entry: kept as art numbers").arg(hex(up), hex(down)));
    return picture;
}

void SphereImport::readEvents(const ScriptSection* section)
{
    // The blocks in file order: one or more marker lines in a row (blank lines and
    // comments between them do not count), then the events up to the next marker or the
    // end of the section. Every marker of a block leads to its events.
    struct Marker {
        int line;
        EventMarker marker;
    };
    struct EventsBlock {
        std::vector<Marker> markers;
        int end = 0;
        bool hasBody = false;
    };
    std::vector<EventsBlock> blocks;
    if (section) {
        for (int i = section->header + 1; i < section->end; ++i) {
            const std::optional<EventMarker> marker = readEventMarker(FILEDATA.at(i));
            if (!marker) {
                if (blocks.empty() && !isNoKey(FILEDATA.at(i)))
                    listLine(i, QStringLiteral("not imported (no event marker before it)"));
                else if (!blocks.empty() && !isNoKey(FILEDATA.at(i)))
                    blocks.back().hasBody = true;
                continue;
            }
            if (blocks.empty() || blocks.back().hasBody) {
                if (!blocks.empty())
                    blocks.back().end = i;
                blocks.push_back({});
            }
            blocks.back().markers.push_back({i, *marker});
        }
        if (!blocks.empty())
            blocks.back().end = section->end;
    }

    std::vector<int> numbers{0}; // 0: the dialog's close event
    numbers.reserve(m_buttons.size() + 1);
    for (const ButtonRef& b : m_buttons)
        numbers.push_back(b.number);
    BlockAssignment assignment(std::move(numbers));
    QStringList otherEvents;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        bool given = false;
        bool readable = false;
        for (const Marker& m : blocks[k].markers) {
            if (!m.marker.readable) {
                listLine(m.line, QStringLiteral("kept as written (an event marker the designer cannot read)"));
                continue;
            }
            readable = true;
            if (assignment.give(int(k), m.marker.low, m.marker.high))
                given = true;
        }
        if (given)
            continue;
        // A block no button reaches is kept as it stands, to be written back.
        const int first = blocks[k].markers.front().line;
        if (readable)
            listLine(first, QStringLiteral("kept as written (the events of no button)"));
        for (int i = first; i < blocks[k].end; ++i)
            otherEvents.append(FILEDATA.at(i));
    }
    while (!otherEvents.isEmpty() && isBlank(otherEvents.last()))
        otherEvents.removeLast();
    if (!otherEvents.isEmpty()) {
        const SafeValue safe = makeSafe(otherEvents.join(QLatin1Char('\n')));
        m_otherEvents = safe.text;
    }

    // Buttons of the same number share their events text (QString shares its data), so
    // memory stays within the size of the script however many buttons name one block.
    std::vector<QString> eventsOfBlock(blocks.size());
    std::vector<bool> eventsRead(blocks.size(), false);
    const auto events = [&](int k) -> const QString& {
        if (eventsRead[std::size_t(k)])
            return eventsOfBlock[std::size_t(k)];
        Memo1.clear();
        for (int i = blocks[std::size_t(k)].markers.back().line + 1; i < blocks[std::size_t(k)].end; ++i)
            Memo1.append(FILEDATA.at(i));
        // Blank lines at the end of a block are the gap before the next section, not
        // part of the events: the designer's own events texts never end in one.
        while (!Memo1.isEmpty() && isBlank(Memo1.last()))
            Memo1.removeLast();
        const SafeValue safe = makeSafe(Memo1.join(QLatin1Char('\n')));
        if (!safe.problem.isEmpty())
            m_errors.append(QStringLiteral("EVENTS (") + blocks[std::size_t(k)].markers.front().marker.names +
                            QStringLiteral(")") + safe.problem);
        eventsRead[std::size_t(k)] = true;
        return eventsOfBlock[std::size_t(k)] = safe.text;
    };
    // A block that serves more than one id (a range, or several markers) is written back
    // once with its markers; its buttons carry them.
    // The markers go into the button's number line, one a line, so a 0x1F in one (in its
    // comment) is made a blank like any value's; said once for each block.
    QSet<int> markersMadeSafe;
    const auto sharedMarkers = [&](int k) {
        QStringList markers;
        const EventsBlock& block = blocks[std::size_t(k)];
        const bool shared = block.markers.size() > 1 || block.markers.front().marker.low != block.markers.front().marker.high;
        if (shared) {
            for (const Marker& m : block.markers) {
                SafeValue safe = makeSafe(trimmedLine(FILEDATA.at(m.line)).toString());
                if (!safe.problem.isEmpty() && !markersMadeSafe.contains(m.line)) {
                    markersMadeSafe.insert(m.line);
                    m_errors.append(QStringLiteral("EVENTS (") + m.marker.names + QStringLiteral(") marker") +
                                    safe.problem);
                }
                markers.append(std::move(safe.text));
            }
        }
        return markers;
    };

    const int closeBlock = assignment.blockOf(0);
    if (closeBlock >= 0)
        m_closeEvents = events(closeBlock);
    for (const ButtonRef& b : m_buttons) {
        // A button numbered 0 closes the dialog like the close box; the close events are
        // the dialog's, not the button's. A button without events keeps its id and an
        // empty events text.
        const int k = b.number == 0 ? -1 : assignment.blockOf(b.number);
        ButtonNumber number;
        number.id = b.number;
        QString text;
        if (k >= 0) {
            text = events(k);
            number.hasEvents = !text.isEmpty();
            number.markers = sharedMarkers(k);
        }
        QStringList& lines = m_blocks[std::size_t(b.block)].lines;
        if (b.tileArt) {
            lines[b.offset + fieldOffset(kw::BUTTONTILEART, QStringLiteral("events"))] = text;
            continue;
        }
        lines[b.offset + 6] = buttonNumberLine(number);
        lines[b.offset + 7] = text;
    }
    Memo1.clear();
}

void SphereImport::assemble()
{
    // The lines are moved, not copied: a copy touches every string's shared data, which
    // for a dialog of a million lines is a walk all over memory. Page 0's block already
    // holds the head of the list and most often nearly all of it, so it becomes the list
    // and the other blocks follow it.
    // The list grows as it is appended to: reserving room in a list that holds lines
    // would copy every one of them.
    QStringList lines = std::move(m_blocks.front().lines);
    lines.append(kw::EOP);
    for (std::size_t k = 1; k < m_blocks.size(); ++k) {
        lines.append(kw::BOP);
        lines.append(QString::number(m_blocks[k].page));
        for (QString& line : m_blocks[k].lines)
            lines.append(std::move(line));
        lines.append(kw::EOP);
    }
    m_blocks.clear();
    m_blockOfPage.clear();
    if (m_hasLocation)
        lines << kw::LOCATION << QString::number(m_locationX) << QString::number(m_locationY);
    lines << kw::MISC << (m_noClose ? QStringLiteral("1") : QStringLiteral("0"))
          << (m_noMove ? QStringLiteral("1") : QStringLiteral("0"));
    if (!m_closeEvents.isEmpty())
        lines << kw::ONCLOSE << m_closeEvents;
    if (!m_otherEvents.isEmpty())
        lines << kw::EVENTBLOCKS << m_otherEvents;
    // The later kinds are only read as such below the format line; the values above were
    // all made safe, so none of them can be taken for one.
    if (!m_laterKinds)
        lines.removeFirst();
    DATA.setLines(lines);
}

} // namespace morvane
