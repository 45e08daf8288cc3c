#pragma once
// The text form of a hive file (REGEDIT4, UTF-8, or the same in UTF-16LE with
// a byte order mark under the header "Windows Registry Editor Version 5.00"):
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
// Reading never fails: a line that cannot be read (a comment, a value outside
// a readable section, an unknown form, a bad escape, truncated hex, a name or
// string with bytes that are not UTF-8, a section of another root or too
// deep) is kept as it was with the key whose section
// it was read in, and written back there after that key's values (the root's
// before its section, since most of them were outside any section), so that a
// rewrite loses nothing it did not understand. A kept line that ends in a CR
// of its own is written with a CR LF after it, so that the CR stays the line's,
// and one that ends a hex list cut short with a blank line after it when the
// next kept line could continue the list.
#include "platform/registry/RegistryKey.h"

#include <string>
#include <string_view>

// How a hive file's bytes were encoded, so that a rewrite keeps it.
struct RegistryFileForm {
    bool utf16 = false;        // UTF-16LE with a byte order mark
    bool byteOrderMark = false; // a UTF-8 byte order mark
    bool crlf = false;         // lines end in CR LF
};

// The UTF-8 text of a hive file's bytes and the form they were in. A UTF-16
// unit that is half of a pair on its own is kept as one (see Utf.h), so that
// EncodeRegistryFile gives it back.
std::string DecodeRegistryFile(std::string_view bytes, RegistryFileForm& form);
// The bytes of a text of WriteRegistryText in `form`.
std::string EncodeRegistryFile(std::string_view text, const RegistryFileForm& form);

// Whether a decoded file text is one of a hive: blank (an empty hive), or
// its first line that is not blank is a header. Anything else is another
// kind of file, which a rewrite would destroy.
bool IsRegistryText(std::string_view text);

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
