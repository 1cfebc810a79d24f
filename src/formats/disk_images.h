// The disk and cartridge images beyond .trd and .scl: TR-DOS disks kept as
// .fdi, .udi or Teledisk .td0 sector images, +D/DISCiPLE .mgt disks and
// microdrive .mdr cartridges. Sector images and Teledisk files have a
// signature; .mgt and .mdr are recognised by their structure, or by the
// extension where that fails.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "formats/detect.h"
#include "types.h"

// The image opened, or nothing when `bytes` are none of these formats.
// `extension` (lower case) decides only when `byName` and the content
// matches nothing. Messages, each after the shown path:
//   " has no TR-DOS catalogue: another DOS or copy-protected" (and the other
//   reasons of whyNotTrdos), " is a damaged FDI image", " holds no
//   +D/DISCiPLE directory", " is packed by Teledisk 1.x, ..."
std::optional<OpenResult> openDiskImage(std::span<const u8> bytes, std::string_view extension, std::string_view shown,
                                        std::size_t maxBytes, bool byName);
