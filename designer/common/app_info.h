// Names the designer shows for itself.
#pragma once

#include <QString>

namespace morvane {

inline const QString kApplicationTitle = QStringLiteral("Morvane 1.4");
inline const QString kMainWindowCaption = QStringLiteral("Morvane 1.4 - Final Edit (Rereleased by demand)");
inline const QString kVersion = QStringLiteral(MORVANE_VERSION);

} // namespace morvane
