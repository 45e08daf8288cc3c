#pragma once
// The text form of a hive file (REGEDIT4, UTF-8):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Vendor]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000000a
//   "Bytes"=hex:01,02,03
//   "Path"=hex(2):25,00,54,00,00,00
//
// Every key has a section of its own, empty keys too, in tree order; the
// root's section is written only when the root has values. A REG_SZ is
// written as quoted text when its data is UTF-16 text with exactly one
// terminator, no control characters and no unpaired surrogates (otherwise
// as hex(1):); a REG_DWORD of 4 bytes as dword:;
// REG_BINARY as hex:; everything else as hex(type):, the type in hexadecimal
// (hex(2) expand string, hex(7) multi string, hex(b) qword, hex(0) none).
// Every hex form holds the value's bytes exactly as they are stored, strings
// therefore as UTF-16LE code units with their terminators. Long hex lines are
// continued after a trailing backslash.
//
// Reading never fails: a line that cannot be read (a value outside a readable
// section, an unknown form, a bad escape, truncated hex) is skipped and the
// rest of the file still counts.
#include "platform/registry/RegistryKey.h"

#include <string>
#include <string_view>

// The names of the roots as sections spell them.
inline constexpr std::u16string_view RegistryLocalMachineName = u"HKEY_LOCAL_MACHINE";
inline constexpr std::u16string_view RegistryCurrentUserName = u"HKEY_CURRENT_USER";
inline constexpr std::u16string_view RegistryClassesRootName = u"HKEY_CLASSES_ROOT";

// The file text of the tree under `root`, whose sections start with `rootName`.
std::string WriteRegistryText(const RegistryKey& root, std::u16string_view rootName);

// The tree that a file's text describes. Sections under other roots are
// skipped, except that a machine hive (`rootName` HKEY_LOCAL_MACHINE) also
// takes HKEY_CLASSES_ROOT sections, as its key Software\Classes.
RegistryKey ReadRegistryText(std::string_view text, std::u16string_view rootName);
