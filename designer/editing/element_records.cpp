/*
 * Builds the line lists for new text, button, gumppic and resizepic elements, and answers per kind
 * which controls and which picture library apply. The functions keep no state. Kinds not named
 * here are looked up through the later-kind helpers.
 */
#include "editing/element_records.h"

#include "document/element_kinds.h"
#include "document/element_list.h"
#include "editing/later_records.h"

namespace morvane {

namespace {
QString number(int value)
{
    return QString::number(value);
}
} // namespace

QStringList textRecord(int x, int y, const QString& hue, const QString& text)
{
    return {kw::TEXT, number(x), number(y), hue, text};
}

// With closeOnClick set and no events, the last four lines are "1", the page, "0" and an empty
// line; the events line is written even when empty.
QStringList buttonRecord(int x, int y, const QString& picture, bool closeOnClick,
                         const QString& pageToSwitchTo, const QString& events)
{
    return {kw::BUTTON,
            number(x),
            number(y),
            picture,
            closeOnClick ? QStringLiteral("1") : QStringLiteral("0"),
            pageToSwitchTo,
            events.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"),
            events};
}

QStringList gumppicRecord(int x, int y, const QString& picture)
{
    return {kw::GUMPPIC, number(x), number(y), picture};
}

QStringList resizepicRecord(int x, int y, const QString& frame, int width, int height)
{
    return {kw::RESIZEPIC, number(x), number(y), frame, number(width), number(height)};
}

KindControls kindControls(const QString& kind)
{
    if (kind == kw::GUMPPIC)
        return {false, true, false};
    if (kind == kw::BUTTON)
        return {false, true, true};
    if (kind == kw::TEXT)
        return {false, false, true};
    if (kind == kw::RESIZEPIC)
        return {true, true, false};
    // Every later kind has options; a picture, an item or a switch's art can be changed
    // (the item and the switch through their options, which hold both art numbers).
    if (kind == kw::TOOLTIP)
        return {false, false, true, false};
    if (laterKind(kind)) {
        // fieldOffset() above 0 is taken as the kind having that field; "off" and "up" stand for
        // the pairs off/on and up/down.
        const bool art = laterKindTakesPicture(kind) || fieldOffset(kind, QStringLiteral("item")) > 0 ||
                         fieldOffset(kind, QStringLiteral("off")) > 0 ||
                         fieldOffset(kind, QStringLiteral("up")) > 0;
        return {laterKindHasSize(kind), art, true};
    }
    // Nothing matched, so size, changeImage and options stay false.
    return {};
}

std::optional<LibraryKind> pictureKindOf(const QString& kind)
{
    if (kind == kw::GUMPPIC)
        return LibraryKind::Gumppic;
    if (kind == kw::BUTTON)
        return LibraryKind::Button;
    if (kind == kw::RESIZEPIC)
        return LibraryKind::Resizepic;
    if (laterKindTakesPicture(kind))
        return LibraryKind::Gumppic;
    return std::nullopt;
}

int presetHueRow(const QString& hue)
{
    // indexOf() gives -1 for a hue not in the list, which becomes 0; "95" gives 1 and "1350" gives
    // 10. "095" is different text and gives 0.
    return int(kPresetHues.indexOf(hue)) + 1;
}

} // namespace morvane
