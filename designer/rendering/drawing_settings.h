// What the page composition takes from the settings, in one place for the designer
// and the command line alike.
#pragma once

#include "settings/settings.h"
#include "rendering/compositor.h"

namespace morvane {

inline void applySettings(CompositionInputs& in, const Settings& settings)
{
    in.background = colourToQColor(settings.backgroundColour);
    in.selectionColour = colourToQColor(settings.selectionColour);
    in.transparent = settings.transparent;
    in.cacheImages = settings.cacheImages;
    in.perfectText = settings.perfectText;
    // "Black Color Black" and "All Selection Color" are one choice; the latter decides.
    in.blackColorBlack = !settings.allSelectionColour;
}

} // namespace morvane
