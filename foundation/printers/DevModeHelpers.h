#pragma once
// DEVMODE blocks as the printers keep them: one contiguous allocation of the
// public part and the driver data after it, and the operations that build,
// merge, copy and tidy them.
#include "platform/spooler/DevMode.h"

#include <array>
#include <cstddef>
#include <memory>

// The fields that travel with a report (orientation ... collate, form name).
constexpr DWORD PortableDevModeFields = 0x0001FF1F;
// The size of every block this module builds itself.
constexpr WORD PublicDevModeSize = 220;

// A 16-bit portable field: its mask bit, the member and its offset.
struct DevModeShortField {
    DWORD bit;
    SHORT DEVMODEW::*member;
    size_t offset;
};
// The 16-bit portable fields in the order they are stored.
extern const std::array<DevModeShortField, 13> PortableShortFields;

struct DevModeFree {
    void operator()(DEVMODEW* devmode) const;
};
// An owned DEVMODE block.
using DevModePtr = std::unique_ptr<DEVMODEW, DevModeFree>;

// dmSize + dmDriverExtra.
size_t DevModeBytes(const DEVMODEW& devmode);
// A block can be used when its dmSize reaches past dmFields.
bool IsUsableDevMode(const DEVMODEW* devmode);
// A zeroed block of `bytes`; never less than the 220-byte public part is
// allocated, so every public field can be read whatever dmSize says. Null
// when memory runs out.
DevModePtr AllocateDevMode(size_t bytes);
// A zeroed 220-byte block with dmSize 220; null when memory runs out.
DevModePtr NewPublicDevMode();
// A copy of dmSize + dmDriverExtra bytes; null for a null or unusable block
// or when memory runs out.
DevModePtr CopyDevMode(const DEVMODEW* devmode);

// What setDevMode does to a new block: scale 100 when the scale bit is not
// set; print quality 0 becomes high (-4) with its bit cleared; the copies bit
// with 0 copies gives 1 copy. Fields outside dmSize are left alone.
void NormalizeDevMode(DEVMODEW& devmode);

// Copies every field the source's mask names into the target when the
// target's dmSize exceeds the field's offset, setting its bit there: the
// portable fields (the form name cut to 31 characters and terminated) and
// the ICM method, ICM intent, media type and dither type.
void mergeDevMode(DEVMODEW& target, const DEVMODEW& source);
// A new 220-byte block with only the merged fields of `source` (no device
// name, no versions); null for a null source or no memory.
DevModePtr publicDevMode(const DEVMODEW* source);
// The full block of printer `deviceName` with `source` merged into it and
// handed back to the driver; a user-defined paper (256) becomes paper 0 with
// length and width set. Null when the printer cannot be opened or reports
// no size.
DevModePtr driverDevMode(const char16_t* deviceName, const DEVMODEW* source);
// A copy in which a standard paper size (1 ... 255, its bit set) drops the
// length and width bits and values. Null for null or no memory.
DevModePtr copyWithPaperFix(const DEVMODEW* devmode);
// Applied to every block read from a file: a set paper size other than 0 or
// 256 drops length and width; without a paper size, a length and width
// (tenths of a millimetre) within 56 twips of a table size become that
// size, else paper size 0 keeps them.
void normalizePaperSize(DEVMODEW& devmode);
