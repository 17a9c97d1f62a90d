#pragma once

// The program's version and the maker's web address, shown in the title, the about
// box and on the printed cover page.
namespace ProgramInfo {

inline constexpr int versionMajor = 3;
inline constexpr int versionMinor = 0;
inline constexpr int versionRevision = 0;
// A neutral address of the reserved .example domain.
inline constexpr const char16_t *makerWebAddress = u"www.rutavo.example";

} // namespace ProgramInfo
