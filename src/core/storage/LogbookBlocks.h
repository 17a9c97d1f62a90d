#pragma once

#include <QLatin1StringView>

// The five blocks of a logbook file, each by the name it has in the file, in file order.
namespace LogbookBlocks {

inline constexpr QLatin1StringView einstellungen("settings");
inline constexpr QLatin1StringView person("person");
inline constexpr QLatin1StringView kfz("car");
inline constexpr QLatin1StringView vorlagen("templates");
inline constexpr QLatin1StringView fahrten("voyages");

} // namespace LogbookBlocks
