#include "editing/element_records.h"

#include "document/element_list.h"

namespace morvane {

namespace {
QString number(int value) { return QString::number(value); }
} // namespace

QStringList textRecord(int x, int y, const QString& hue, const QString& text)
{
    return {kw::TEXT, number(x), number(y), hue, text};
}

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
    return std::nullopt;
}

int presetHueRow(const QString& hue) { return int(kPresetHues.indexOf(hue)) + 1; }

} // namespace morvane
