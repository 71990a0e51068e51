#include "rendering/image_library.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/regular_file.h"
#include "common/text_lines.h"
#include "client/game_client.h"
#include "document/button_record.h"
#include "rendering/button_plate.h"
#include "rendering/picture_limits.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace morvane {

namespace {

// A field or entry name that could lead out of its library folder.
bool escapesFolder(const QString& name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name == QLatin1String("..") || name == QLatin1String(".");
}

void refuseName(const QString& name)
{
    if (name.isEmpty() || escapesFolder(name))
        throw Error(QStringLiteral("'%1' cannot be used as a library entry name: it must be a plain "
                                   "file name without folders")
                        .arg(name));
    // A line break would split the name in the project file and the script.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        throw Error(QStringLiteral("'%1' cannot be used as a library entry name: it holds a line break or "
                                   "another control character")
                        .arg(QString(name).replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                                 .replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
}

// The path of a file that is not a regular one, or is a link, inside a message.
QString refusedFile(const QString& path, FileRefusal why, qint64 maxBytes = 0)
{
    return cannotOpenFile(path) + QStringLiteral(": it ") + refusalReason(why, maxBytes);
}

// The folder's modification time to the nanosecond, or nothing when it is no folder.
std::optional<std::filesystem::file_time_type> folderStamp(const QString& folderPath)
{
    std::error_code ec;
    const std::filesystem::path p(folderPath.toStdString());
    if (!std::filesystem::is_directory(p, ec))
        return std::nullopt;
    const auto t = std::filesystem::last_write_time(p, ec);
    if (ec)
        return std::nullopt;
    return t;
}

// The size a file's header claims: Qt's reading of it, or for a bitmap that Qt gives no
// size for (one asking for more than Qt allocates, or stored top-down, with a negative
// height) the bitmap header's own numbers. An invalid size when neither says.
QSize claimedSize(QIODevice& file, QImageReader& reader)
{
    // Looked at before Qt reads, without moving the file's position.
    const QByteArray head = file.peek(26);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    if (head.size() < 26 || !head.startsWith("BM"))
        return QSize();
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    qint64 w = 0;
    qint64 hgt = 0;
    if (qFromLittleEndian<quint32>(h + 14) == 12) { // the old core header
        w = qFromLittleEndian<quint16>(h + 18);
        hgt = qFromLittleEndian<quint16>(h + 20);
    } else {
        w = qFromLittleEndian<qint32>(h + 18);
        hgt = qAbs(qint64(qFromLittleEndian<qint32>(h + 22))); // negative: stored top-down
    }
    if (w <= 0 || hgt <= 0 || w > std::numeric_limits<int>::max() || hgt > std::numeric_limits<int>::max())
        return QSize();
    return QSize(int(w), int(hgt));
}

// Where a picture is decoded from: the bytes of a file up to kWholePictureRead, read
// straight from it (the decoders peek, seek back and read again in small steps, each a
// call on the file otherwise), or the open file itself when it is larger.
constexpr qint64 kWholePictureRead = qint64(4) * 1024 * 1024;
constexpr QIODevice::OpenMode kPictureOpenMode = QIODevice::ReadOnly | QIODevice::Unbuffered;

// Bytes in memory that seek as a file does: a position past the end is taken, and reading
// there gives nothing (a bitmap whose pixels are said to start beyond its end reads no
// pixels, as from the file, rather than whatever the position was left at).
class FileLikeBuffer : public QBuffer {
public:
    bool seek(qint64 pos) override { return pos > buffer().size() ? QIODevice::seek(pos) : QBuffer::seek(pos); }
};

class PictureSource {
public:
    // The file at path (a real path, as ImageLibrary::resolve gives); ok() tells whether
    // it could be had: a missing, unreadable or irregular file gives none.
    explicit PictureSource(const QString& path)
    {
        FileRefusal why = FileRefusal::None;
        if (std::optional<QByteArray> bytes = readRegularFile(path, kWholePictureRead, &why)) {
            m_bytes = std::move(*bytes);
            m_buffer.setBuffer(&m_bytes);
            m_buffer.open(QIODevice::ReadOnly);
            m_inMemory = true;
            m_ok = true;
        } else if (why == FileRefusal::TooLarge) {
            m_ok = openRegularFile(m_file, path, kPictureOpenMode) == FileRefusal::None;
        }
    }

    bool ok() const { return m_ok; }

    QIODevice& device() { return m_inMemory ? static_cast<QIODevice&>(m_buffer) : m_file; }

    // The library holds bitmaps: content that starts with the bitmap signature goes
    // straight to the bitmap reader, the one that asking every image reader in turn
    // picks for it; any other content is recognised by asking them all.
    void prepare(QImageReader& reader)
    {
        reader.setDevice(&device());
        if (device().peek(2) == "BM")
            reader.setFormat("bmp");
        else
            reader.setDecideFormatFromContent(true);
    }

private:
    QFile m_file;
    QByteArray m_bytes;
    FileLikeBuffer m_buffer;
    bool m_inMemory = false;
    bool m_ok = false;
};

} // namespace

ImageLibrary::ImageLibrary(QString base) : m_base(std::move(base)) {}

void ImageLibrary::setBase(const QString& base)
{
    m_base = base;
    refresh();
}

QString ImageLibrary::folder(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::Gumppic:
        return QStringLiteral("DATA/");
    case LibraryKind::Button:
        return QStringLiteral("DATA/buttons/");
    case LibraryKind::Resizepic:
        return QStringLiteral("DATA/resizepic/");
    }
    return QString();
}

QString ImageLibrary::picturePath(LibraryKind kind, const QString& field) const
{
    // Buttons have always been loaded through the upper-case folder name.
    if (kind == LibraryKind::Button)
        return m_base + QStringLiteral("DATA/BUTTONS/") + field;
    return m_base + folder(kind) + field;
}

QString ImageLibrary::buttonDescriptionPath(const QString& pictureField) const
{
    return m_base + folder(LibraryKind::Button) + replaceExtension(pictureField, QStringLiteral(".CS"));
}

QString ImageLibrary::framePartPath(const QString& frameField, int part) const
{
    return m_base + folder(LibraryKind::Resizepic) + framePartName(frameField, part);
}

QString ImageLibrary::replaceExtension(const QString& name, const QString& extension)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? name.left(dot) : name) + extension;
}

QString ImageLibrary::framePartName(const QString& frameField, int part)
{
    return QString::number(part) + replaceExtension(frameField, QStringLiteral(".bm"));
}

void ImageLibrary::refresh() { m_listings.clear(); }

const ImageLibrary::Listing& ImageLibrary::listing(const QString& folderPath, bool rescanIfChanged) const
{
    auto it = m_listings.find(folderPath);
    if (it != m_listings.end()) {
        if (!rescanIfChanged)
            return *it;
        // A miss may mean the folder changed behind our back (files copied in while the
        // designer runs): one stat tells, and only then is the folder scanned again.
        if (folderStamp(folderPath) == it->modified)
            return *it;
    }
    Listing l;
    l.modified = folderStamp(folderPath);
    l.exists = l.modified.has_value();
    if (l.exists) {
        QStringList names = QDir(folderPath).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden,
                                                       QDir::Name);
        for (const QString& name : names) {
            l.exact.insert(name);
            const QString lower = name.toLower();
            if (!l.folded.contains(lower))
                l.folded.insert(lower, name);
        }
    }
    return *m_listings.insert(folderPath, std::move(l));
}

QString ImageLibrary::resolveComponent(const QString& folderPath, const QString& name) const
{
    for (bool rescan : {false, true}) {
        const Listing& l = listing(folderPath, rescan);
        if (l.exact.contains(name))
            return name;
        const auto found = l.folded.constFind(name.toLower());
        if (found != l.folded.constEnd())
            return *found;
    }
    return QString();
}

QString ImageLibrary::resolve(const QString& relativePath) const
{
    if (relativePath.contains(QLatin1Char('\\')))
        return QString();
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    QString path = m_base.isEmpty() ? QStringLiteral("./") : m_base;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("..") || parts[i] == QLatin1String("."))
            return QString();
        const QString real = resolveComponent(path, parts[i]);
        if (real.isEmpty())
            return QString();
        path += real;
        if (i + 1 < parts.size())
            path += QLatin1Char('/');
    }
    return path;
}

namespace {

// A picture of this size and format with every pixel zero, on memory the system hands out
// cleared: a large one costs nothing until its rows are written, where filling it would
// touch every page of it first. Null when the memory cannot be had.
QImage clearedPicture(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (depth <= 0 || bytesPerLine <= 0 || bytesPerLine > std::numeric_limits<int>::max() || bytes <= 0)
        return QImage();
    void* pixels = std::calloc(std::size_t(bytes), 1);
    if (!pixels)
        return QImage();
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), qsizetype(bytesPerLine), format,
                  [](void* p) { std::free(p); }, pixels);
}

} // namespace

QImage ImageLibrary::loadFile(const QString& path)
{
    PictureSource source(path);
    if (!source.ok())
        return QImage();
    QImageReader reader;
    source.prepare(reader);
    // The size in the file's header is checked before any pixel is read, so an absurd
    // header never makes us allocate for it.
    const QSize size = claimedSize(source.device(), reader);
    if (size.isValid() && !fitsPictureLimits(size.width(), size.height()))
        return QImage();
    // The bitmap reader leaves the pixels a damaged file lacks (cut short, or its pixels
    // said to start past its end) as the memory held them; it fills a picture handed to
    // it of the size and format it makes, so it gets one cleared to black, and those
    // pixels are the same at every load.
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && format != QImage::Format_Invalid)
        image = clearedPicture(size, format);
    if (!reader.read(&image) || image.isNull() || !fitsPictureLimits(image.width(), image.height()))
        return QImage();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

QImage ImageLibrary::load(LibraryKind kind, const QString& field) const
{
    // A button kept by its art numbers has no library file: the client draws its up
    // art, or a plate showing both numbers marks it.
    if (kind == LibraryKind::Button)
        if (const auto art = buttonArt(field)) {
            QImage picture = clientPicture(clientGump(kind, field));
            return picture.isNull() ? buttonArtPlate(art->first, art->second) : picture;
        }
    if (field.isEmpty() || escapesFolder(field))
        return QImage();
    QImage picture = loadFile(resolve(folder(kind) + field));
    // A frame's preview is the library's own; the client has only its parts.
    if (picture.isNull() && m_client && kind != LibraryKind::Resizepic)
        picture = clientPicture(clientGump(kind, field));
    return picture;
}

QSize ImageLibrary::pictureSize(const QString& path)
{
    PictureSource source(path);
    if (!source.ok())
        return QSize();
    QImageReader reader;
    source.prepare(reader);
    return claimedSize(source.device(), reader);
}

QImage ImageLibrary::loadFramePart(const QString& frameField, int part) const
{
    if (escapesFolder(frameField))
        return QImage();
    QImage picture = loadFile(resolve(folder(LibraryKind::Resizepic) + framePartName(frameField, part)));
    if (picture.isNull() && m_client) {
        const std::optional<int> first = clientGump(LibraryKind::Resizepic, frameField);
        if (first && part >= 0 && part < 9)
            picture = clientPicture(*first + part);
    }
    return picture;
}

std::optional<int> ImageLibrary::clientGump(LibraryKind kind, const QString& field) const
{
    std::optional<int> number;
    switch (kind) {
    case LibraryKind::Gumppic: {
        // The name as hexadecimal art number, as the selection list and export read it.
        const QString name = pictureName(field);
        if (!name.isEmpty())
            number = tryToInt(QStringLiteral("0x") + name);
        break;
    }
    case LibraryKind::Resizepic:
        // A frame's name is its decimal art number, with or without extension.
        number = tryToInt(replaceExtension(field, QString()));
        break;
    case LibraryKind::Button:
        try {
            const QStringList lines = readButtonDescription(field);
            if (!lines.isEmpty())
                number = tryToInt(QStringLiteral("0x") + lines.first().trimmed());
        } catch (const Error&) {
            // No description: the button has no art to stand in for its picture.
        }
        break;
    }
    if (number && (*number < 0 || *number > GumpArt::kMaxId))
        return std::nullopt;
    return number;
}

QString ImageLibrary::addClientButton(int up, int down)
{
    if (!m_client)
        return QString();
    const QImage picture = m_client->art().picture(up);
    if (picture.isNull())
        return QString();
    const QString upHex = QString::number(up, 16).toUpper();
    const QString downHex = QString::number(down, 16).toUpper();
    const QString dir = folder(LibraryKind::Button);
    for (const QString& name : {QStringLiteral("Gump ") + upHex, QStringLiteral("Gump %1 %2").arg(upHex, downHex)}) {
        if (!resolve(dir + name + QStringLiteral(".bmp")).isEmpty() || !resolve(dir + name + QStringLiteral(".CS")).isEmpty())
            continue;
        writeButtonEntry(name, picture, upHex, downHex);
        return name + QStringLiteral(".BMP");
    }
    return QString();
}

QImage ImageLibrary::clientPicture(std::optional<int> gump) const
{
    if (!m_client || !gump)
        return QImage();
    return m_client->art().picture(*gump);
}

QStringList ImageLibrary::readButtonDescription(const QString& pictureField) const
{
    if (const auto art = buttonArt(pictureField))
        return {QString::number(art->first, 16).toUpper(), QString::number(art->second, 16).toUpper()};
    const QString name = replaceExtension(pictureField, QStringLiteral(".CS"));
    const QString path = escapesFolder(pictureField) ? QString() : resolve(folder(LibraryKind::Button) + name);
    FileRefusal why = FileRefusal::Missing;
    const std::optional<QByteArray> bytes =
        path.isEmpty() ? std::nullopt : readRegularFile(path, kMaxButtonDescriptionBytes, &why);
    if (!bytes) {
        if (why == FileRefusal::Missing || why == FileRefusal::Unreadable)
            throw Error(cannotOpenFile(buttonDescriptionPath(pictureField)));
        throw Error(refusedFile(path, why, kMaxButtonDescriptionBytes));
    }
    return splitLines(*bytes);
}

QStringList ImageLibrary::listPictures(LibraryKind kind) const
{
    const QString dir = resolve(folder(kind));
    if (dir.isEmpty())
        return {};
    const Listing& l = listing(dir + QLatin1Char('/'), true);
    QStringList out;
    for (const QString& name : l.exact)
        if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) && QFileInfo(dir + QLatin1Char('/') + name).isFile())
            out.append(name);
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

namespace {

// A folder's real path for comparing, or its absolute path when it cannot be resolved.
QString realFolder(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

bool isInside(const QString& path, const QString& folder)
{
    const QString f = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(f);
}

} // namespace

QString ImageLibrary::entryFolder(LibraryKind kind)
{
    // Each folder of the entry's path is found in any letter case, and a missing one is
    // created under its usual name. A folder that is a link leading out of the base
    // folder is refused: the library writes nothing outside it.
    const QString baseFolder = m_base.isEmpty() ? QStringLiteral("./") : m_base;
    if (!QFileInfo(baseFolder).isDir() && !QDir().mkpath(baseFolder))
        throw Error(cannotCreateFile(baseFolder));
    const QString realBase = realFolder(baseFolder);
    QString dir = baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/');
    for (const QString& part : folder(kind).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString found = resolveComponent(dir, part);
        if (found.isEmpty()) {
            if (!QDir(dir).mkdir(part))
                throw Error(cannotCreateFile(dir + part));
            refresh();
            found = part;
        }
        dir += found + QLatin1Char('/');
        if (!QFileInfo(dir).isDir() || !isInside(realFolder(dir), realBase))
            throw Error(cannotCreateFile(dir) +
                        QStringLiteral(": it leads out of the library folder %1, and the library writes "
                                       "nothing outside it")
                            .arg(baseFolder));
    }
    return dir;
}

QString ImageLibrary::entryFile(const QString& dir, const QString& fileName) const
{
    const QString existing = resolveComponent(dir, fileName);
    return dir + (existing.isEmpty() ? fileName : existing);
}

QStringList ImageLibrary::existingEntry(LibraryKind kind, const QString& name) const
{
    if (name.isEmpty() || escapesFolder(name))
        return {};
    QStringList names = {name + QStringLiteral(".bmp")};
    if (kind == LibraryKind::Button)
        names.append(name + QStringLiteral(".CS"));
    QStringList found;
    const QString dir = resolve(folder(kind));
    if (dir.isEmpty())
        return found;
    for (const QString& n : names) {
        const QString real = resolveComponent(dir + QLatin1Char('/'), n);
        if (!real.isEmpty())
            found.append(folder(kind) + real);
    }
    return found;
}

QString entryExistsMessage(const QStringList& files)
{
    QString list = files.value(0);
    for (int i = 1; i < files.size(); ++i)
        list += (i + 1 == files.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + files[i];
    return QStringLiteral("The library already has %1").arg(list);
}

namespace {

QByteArray bmpBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        throw Error(QStringLiteral("The picture could not be turned into a bitmap"));
    return bytes;
}

// One file of a new entry: the name in its folder (an existing file of the same name
// in other letter case keeps its spelling, so the library never holds two files that
// lookups cannot tell apart), staged beside it and put in place by commit(). An
// existing entry that is not a regular file (a link, a FIFO) is refused.
struct EntryFile {
    EntryFile(const QString& path, const QByteArray& bytes) : file(path)
    {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            throw Error(cannotCreateFile(path) +
                        QStringLiteral(": it is not a regular file, and the library replaces only its own "
                                       "regular files"));
        if (!file.stage(bytes))
            throw Error(cannotCreateFile(path));
    }
    void commit()
    {
        if (!file.commit())
            throw Error(cannotCreateFile(file.path()));
    }
    StagedLibraryFile file;
};

// The bytes of a file that is about to be replaced, to put back when the entry it
// belongs to cannot be completed; nothing when there is no such file.
std::optional<QByteArray> previousContent(const QString& path)
{
    return readRegularFile(path, std::numeric_limits<int>::max() / 2);
}

void restore(const QString& path, const std::optional<QByteArray>& content)
{
    if (!content) {
        QFile::remove(path);
        return;
    }
    StagedLibraryFile file(path);
    if (file.stage(*content))
        file.commit();
}

} // namespace

void checkHexArtNumber(const QString& text)
{
    const auto isHexDigit = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    };
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), isHexDigit);
    const std::optional<int> value = digitsOnly ? tryToInt(QStringLiteral("0x") + text) : std::nullopt;
    if (!value || *value < 0)
        throw Error(notAnInteger(text));
}

void ImageLibrary::refuseExisting(LibraryKind kind, const QString& name, bool replace) const
{
    if (replace)
        return;
    const QStringList existing = existingEntry(kind, name);
    if (!existing.isEmpty())
        throw Error(entryExistsMessage(existing));
}

void ImageLibrary::writeGumpEntry(const QString& hexName, const QImage& picture, bool replace)
{
    refuseName(hexName);
    checkHexArtNumber(hexName);
    refuseExisting(LibraryKind::Gumppic, hexName, replace);
    const QByteArray bytes = bmpBytes(picture);
    const QString dir = entryFolder(LibraryKind::Gumppic);
    EntryFile file(entryFile(dir, hexName + QStringLiteral(".Bmp")), bytes);
    file.commit();
    refresh();
}

void ImageLibrary::writeButtonEntry(const QString& name, const QImage& picture, const QString& upHex,
                                    const QString& downHex, bool replace)
{
    refuseName(name);
    checkHexArtNumber(upHex);
    checkHexArtNumber(downHex);
    refuseExisting(LibraryKind::Button, name, replace);
    const QByteArray pictureBytes = bmpBytes(picture);
    const QByteArray descriptionBytes = (upHex + QStringLiteral("\r\n") + downHex + QStringLiteral("\r\n")).toLatin1();
    const QString dir = entryFolder(LibraryKind::Button);
    const QString descriptionPath = entryFile(dir, name + QStringLiteral(".CS"));
    EntryFile picturePart(entryFile(dir, name + QStringLiteral(".Bmp")), pictureBytes);
    EntryFile descriptionPart(descriptionPath, descriptionBytes);
    // Both files are staged; the description goes in place first and is taken back
    // when the picture cannot follow, so no button is ever left half written.
    const std::optional<QByteArray> oldDescription = previousContent(descriptionPath);
    descriptionPart.commit();
    try {
        picturePart.commit();
    } catch (const Error&) {
        restore(descriptionPath, oldDescription);
        refresh();
        throw;
    }
    refresh();
}

QString finalPathComponent(const QString& field)
{
    const int cut = qMax(field.lastIndexOf(QLatin1Char('\\')), field.lastIndexOf(QLatin1Char(':')));
    return field.mid(cut + 1);
}

QString pictureName(const QString& field)
{
    const QString name = finalPathComponent(field);
    return name.left(qMax(0, int(name.size()) - 4));
}

QString gumpPictureName(int art)
{
    return QString::number(art, 16).toUpper() + QStringLiteral(".bmp");
}

int gumpArtNumber(const QString& pictureField) { return toInt(QStringLiteral("0x") + pictureName(pictureField)); }

} // namespace morvane
