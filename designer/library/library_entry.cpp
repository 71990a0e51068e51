/*
 * Turns a picture file named by the user into a library entry in two stages: the file is checked
 * and decoded in full, then the picture is handed to the ImageLibrary. The checks run from cheap
 * to costly: extension, opening, announced size, decoding, and the size once more. A failed check
 * throws an Error, so the library's write call is reached only with a picture that decoded and
 * fits.
 */
#include "library/library_entry.h"

#include "common/error.h"
#include "common/regular_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace morvane {

namespace {

// The extension as the picture loader sees it: the text after the last "." of the
// file name, empty when there is none.
QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Only the last dot counts: "a.tar.bmp" gives "bmp", and "picture." gives an empty string just
    // as a name without a dot does.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool knownExtension(const QString& extension)
{
    if (extension.isEmpty())
        return false;
    // Qt gives its format names in lower case and the search compares exact bytes, so "BMP" has to
    // be lowered to match.
    const QByteArray lower = extension.toLower().toLatin1();
    return QImageReader::supportedImageFormats().contains(lower);
}

QString tooLarge(const QString& path, const QSize& size)
{
    return QStringLiteral(
               "The picture %1 is %2 by %3 pixels; a library picture can be at most %4 by %4 pixels")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxEntryPictureSide);
}

// Both limits are inclusive: 4096 by 4096 passes, 4097 by 1 does not.
bool fits(const QSize& size)
{
    return size.width() <= kMaxEntryPictureSide && size.height() <= kMaxEntryPictureSide;
}

} // namespace

QImage loadEntryPicture(const QString& path)
{
    const QString extension = extensionOf(path);
    if (!knownExtension(extension))
        throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    QFile file;
    const FileRefusal why = openRegularFile(file, path);
    if (why == FileRefusal::NotRegular)
        throw Error(cannotOpenFile(path) + QStringLiteral(": it ") + refusalReason(why));
    if (why != FileRefusal::None)
        throw Error(cannotOpenFile(path));
    QImageReader reader(&file);
    // The content picks the decoder, so a PNG named x.bmp still loads; the extension has only
    // served as a gate.
    reader.setDecideFormatFromContent(true);
    // The header tells the size; a huge picture is refused before it is decoded.
    const QSize announced = reader.size();
    // Not every format can tell its size before decoding. The size is then invalid and this test
    // is passed over, which is why the decoded picture is measured again below.
    if (announced.isValid() && !fits(announced))
        throw Error(tooLarge(path, announced));
    QImage picture = reader.read();
    if (picture.isNull())
        throw Error(QStringLiteral("The picture %1 cannot be read: %2").arg(path, reader.errorString()));
    if (!fits(picture.size()))
        throw Error(tooLarge(path, picture.size()));
    return picture;
}

void addButtonEntry(ImageLibrary& library, const QString& picturePath, const QString& name,
                    const QString& upHex, const QString& downHex, bool replace)
{
    const QImage picture = loadEntryPicture(picturePath);
    library.writeButtonEntry(name, picture, upHex, downHex, replace);
}

void addGumpEntry(ImageLibrary& library, const QString& picturePath, const QString& hexName, bool replace)
{
    const QImage picture = loadEntryPicture(picturePath);
    library.writeGumpEntry(hexName, picture, replace);
}

} // namespace morvane
