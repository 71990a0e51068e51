/*
 * Builds the caption, the default size and the first record of a later element kind, all from its
 * keyword. laterRecord looks the kind up in the element-kind table and walks its field list in
 * order, turning the caller's position, size, picture, hue and id, or a fixed starting value, into
 * one string per field. The size questions go to the same table through fieldOffset, so a kind's
 * field names decide whether it can be sized and which values it starts with. Nothing here keeps
 * state between calls.
 */
#include "editing/later_records.h"

#include "document/element_kinds.h"

namespace morvane {

// Scans the table for the keyword, case-sensitively. A keyword it doesn't list is returned bare,
// so a kind added without a caption still shows up under its own word.
QString laterKindCaption(const QString& keyword)
{
    static const QList<std::pair<QString, const char*>> captions = {
        {kw::GUMPPICHUE, "Hued Picture"},
        {kw::GUMPPICTILED, "Tiled Picture"},
        {kw::CHECKERTRANS, "See-through Area"},
        {kw::HTMLGUMP, "HTML Text"},
        {kw::DHTMLGUMP, "HTML Text in Line"},
        {kw::CROPPEDTEXT, "Cropped Text"},
        {kw::DCROPPEDTEXT, "Cropped Text in Line"},
        {kw::TEXTENTRY, "Text Entry"},
        {kw::DTEXTENTRY, "Text Entry in Line"},
        {kw::TEXTENTRYLIMITED, "Limited Text Entry"},
        {kw::DTEXTENTRYLIMITED, "Limited Text Entry in Line"},
        {kw::CHECKBOX, "Check Box"},
        {kw::RADIO, "Radio Button"},
        {kw::TILEPIC, "Item Picture"},
        {kw::TILEPICHUE, "Hued Item Picture"},
        {kw::VERBATIM, "Script Line"},
        {kw::XMFHTMLGUMP, "Client Text"},
        {kw::XMFHTMLGUMPCOLOR, "Coloured Client Text"},
        {kw::XMFHTMLTOK, "Client Text with Arguments"},
        {kw::BUTTONTILEART, "Button with Item Picture"},
        {kw::TOOLTIP, "Tooltip"},
    };
    for (const auto& [word, caption] : captions)
        if (word == keyword)
            return QString::fromLatin1(caption) + QStringLiteral(" (") + keyword + QLatin1Char(')');
    return keyword;
}

bool laterKindHasSize(const QString& keyword)
{
    // Both fields must be there. Only an offset above 0 counts, in line with laterRecord, which
    // puts the keyword at index 0 and the first field at 1.
    return fieldOffset(keyword, QStringLiteral("width")) > 0 &&
           fieldOffset(keyword, QStringLiteral("height")) > 0;
}

bool laterKindTakesPicture(const QString& keyword)
{
    return fieldOffset(keyword, QStringLiteral("picture")) > 0;
}

QSize laterKindDefaultSize(const QString& keyword)
{
    // The named kinds are tested before the general size check below, which would otherwise give
    // these text areas a height of 20 instead of 100.
    if (keyword == kw::HTMLGUMP || keyword == kw::DHTMLGUMP || keyword.startsWith(QLatin1String("xmfhtml")))
        return QSize(200, 100);
    if (keyword == kw::GUMPPICTILED || keyword == kw::CHECKERTRANS)
        return QSize(100, 100);
    if (laterKindHasSize(keyword))
        return QSize(200, 20);
    // A default QSize is invalid (-1 by -1), which tells the caller that the kind has no size of
    // its own.
    return QSize();
}

QStringList laterRecord(const QString& keyword, int x, int y, QSize size, const QString& picture,
                        const QString& hue, int id)
{
    const LaterKind* kind = laterKind(keyword);
    if (!kind)
        return {};
    // Only a negative width or height makes a QSize invalid, so a dragged size of 0 by 0 is kept
    // as it is.
    if (!size.isValid())
        size = laterKindDefaultSize(keyword);
    const bool html = keyword == kw::HTMLGUMP || keyword == kw::DHTMLGUMP;
    const bool radio = keyword == kw::RADIO;
    const bool tileArt = keyword == kw::BUTTONTILEART;
    QStringList record = {keyword};
    // Each field adds exactly one string, empty ones included, because a value's place in the
    // record is what ties it to its field. A field name with no branch below keeps the "0".
    for (const QString& field : kind->fields) {
        QString value = QStringLiteral("0");
        if (field == QLatin1String("x"))
            value = QString::number(x);
        else if (field == QLatin1String("y"))
            value = QString::number(y);
        else if (field == QLatin1String("width"))
            value = QString::number(size.width());
        else if (field == QLatin1String("height"))
            value = QString::number(size.height());
        else if (field == QLatin1String("picture"))
            value = picture;
        else if (field == QLatin1String("hue"))
            value = tileArt ? QStringLiteral("0") : hue;
        else if (field == QLatin1String("id"))
            value = QString::number(id);
        else if (field == QLatin1String("limit"))
            value = QStringLiteral("20");
        else if (field == QLatin1String("background"))
            value = QStringLiteral("1");
        else if (field == QLatin1String("off"))
            value = QString::number(radio ? kRadioOffArt : kCheckboxOffArt);
        else if (field == QLatin1String("on"))
            value = QString::number(radio ? kRadioOnArt : kCheckboxOnArt);
        else if (field == QLatin1String("item"))
            value = QStringLiteral("3821"); // a heap of gold coins
        else if (field == QLatin1String("line"))
            value = QStringLiteral("// script line");
        else if (field == QLatin1String("text") && keyword == kw::VERBATIM)
            value = QString();
        else if (field == QLatin1String("up"))
            value = QString::number(kTileArtButtonArt);
        else if (field == QLatin1String("down"))
            value = QString::number(kTileArtButtonArt + 1);
        else if (field == QLatin1String("close"))
            value = QStringLiteral("1"); // a reply button
        else if (field == QLatin1String("itemx") || field == QLatin1String("itemy"))
            value = QStringLiteral("10");
        else if (field == QLatin1String("cliloc"))
            value = QString::number(kFirstClientText);
        else if (field == QLatin1String("colour"))
            value = QStringLiteral("31"); // blue in the game's 15 bits
        else if (field == QLatin1String("events") || field == QLatin1String("arguments"))
            value = QString();
        else if (field == QLatin1String("text"))
            value = html ? QStringLiteral("<b>Text</b>") : QStringLiteral("Text");
        record.append(value);
    }
    return record;
}

} // namespace morvane
