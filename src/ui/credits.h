// The program line and credit lines shown by the banner and the help window.
#pragma once

inline constexpr const char* kCreditLine1 = "Viewer for ZX Spectrum BASIC: disks, tapes and snapshots";
inline constexpr const char* kCreditLine2 = "The other keys: h in the listing, or kelmot --help";
