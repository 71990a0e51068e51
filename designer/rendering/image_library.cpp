#include "rendering/image_library.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/numbers.h"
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
#include <filesystem>
#include <limits>
#include <optional>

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
        QStringList names = QDir(folderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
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

QImage ImageLibrary::loadFile(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The size in the file's header is checked before any pixel is read, so an absurd
    // header never makes us allocate for it.
    const QSize size = reader.size();
    if (size.isValid() && !fitsPictureLimits(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    if (image.isNull())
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
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // Qt refuses a bitmap whose header asks for more than it will allocate without
    // saying how large it claims to be; the header says it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray head = file.read(26);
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
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(buttonDescriptionPath(pictureField)));
    return splitLines(file.readAll());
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

QString ImageLibrary::entryPath(LibraryKind kind, const QString& fileName)
{
    // The folder is found in any letter case; a missing one is created under its
    // usual name. An existing file of the same name in other letter case is replaced,
    // so the library never holds two files that lookups cannot tell apart.
    QString dir = resolve(folder(kind));
    if (dir.isEmpty()) {
        dir = m_base + folder(kind);
        QDir().mkpath(dir);
        refresh();
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString existing = resolveComponent(dir, fileName);
    return dir + (existing.isEmpty() ? fileName : existing);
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

// A file written beside its target and put in place by commit(); until then the
// target keeps its old content.
struct StagedFile {
    StagedFile(const QString& path, const QByteArray& bytes) : file(path)
    {
        if (!stageFileBytes(file, bytes))
            throw Error(cannotCreateFile(path));
    }
    void commit()
    {
        if (!file.commit())
            throw Error(cannotCreateFile(file.fileName()));
    }
    QSaveFile file;
};

// The bytes of a file that is about to be replaced, to put back when the entry it
// belongs to cannot be completed; nothing when there is no such file.
std::optional<QByteArray> previousContent(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void restore(const QString& path, const std::optional<QByteArray>& content)
{
    if (!content) {
        QFile::remove(path);
        return;
    }
    writeFileAtomically(path, *content);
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

void ImageLibrary::writeGumpEntry(const QString& hexName, const QImage& picture)
{
    refuseName(hexName);
    checkHexArtNumber(hexName);
    const QByteArray bytes = bmpBytes(picture);
    StagedFile file(entryPath(LibraryKind::Gumppic, hexName + QStringLiteral(".Bmp")), bytes);
    file.commit();
    refresh();
}

void ImageLibrary::writeButtonEntry(const QString& name, const QImage& picture, const QString& upHex,
                                    const QString& downHex)
{
    refuseName(name);
    checkHexArtNumber(upHex);
    checkHexArtNumber(downHex);
    const QByteArray pictureBytes = bmpBytes(picture);
    const QByteArray descriptionBytes = (upHex + QStringLiteral("\r\n") + downHex + QStringLiteral("\r\n")).toLatin1();
    const QString descriptionPath = entryPath(LibraryKind::Button, name + QStringLiteral(".CS"));
    StagedFile picturePart(entryPath(LibraryKind::Button, name + QStringLiteral(".Bmp")), pictureBytes);
    StagedFile descriptionPart(descriptionPath, descriptionBytes);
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
