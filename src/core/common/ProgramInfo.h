#pragma once

// The program's version (generated from the build's project version) and the maker's web
// address, shown in the title, the about box and on the printed cover page.
#include "common/ProgramVersion.h"

namespace ProgramInfo {

// A neutral address of the reserved .example domain.
inline constexpr const char16_t *makerWebAddress = u"www.rutavo.example";

} // namespace ProgramInfo
