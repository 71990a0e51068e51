// Whether a document can be drawn at all, asked before it takes the place of the one the
// canvas shows: a project that cannot be drawn is refused whole rather than shown half.
#pragma once

#include "rendering/compositor.h"

namespace morvane {

// Composes every page the list holds once, off screen, with the drawing settings of
// `inputs` (its list, page, selection and view are replaced; nothing is cached or
// reported as progress). Throws the composition's own error, such as
// "'abc' is not a valid integer value", for the first element that cannot be drawn.
void checkDrawable(const ElementList& list, CompositionInputs inputs);

} // namespace morvane
