#pragma once
// Status codes of the foundation. A status is 0 for success, otherwise a
// string-table id whose text is its message; the id with its low six bits
// cleared holds its group's caption.
#include <cstdint>

namespace Status {
constexpr uint32_t Ok = 0;

constexpr uint32_t FontErrorGroup = 14400;
constexpr uint32_t FontStillInUse = 14404;
constexpr uint32_t UnknownFaceName = 14405;
constexpr uint32_t PrinterErrorGroup = 14434;

constexpr uint32_t FileManagerGroup = 14528;
constexpr uint32_t FileExceptionBase = 14529; // + the cause of a file exception
constexpr uint32_t DosError = 14530;
constexpr uint32_t FileNotFound = 14531;
constexpr uint32_t InvalidDirectory = 14532;
constexpr uint32_t TooManyOpenFiles = 14533;
constexpr uint32_t AccessDenied = 14534;
constexpr uint32_t InvalidFileHandle = 14535;
constexpr uint32_t InvalidSeekAddress = 14538;
constexpr uint32_t SharingViolation = 14540;
constexpr uint32_t LockViolation = 14541;
constexpr uint32_t DiskFull = 14542;
constexpr uint32_t EndOfFile = 14543;
constexpr uint32_t FileAlreadyExists = 14561;
constexpr uint32_t NoMoreFiles = 14562;
constexpr uint32_t InvalidTlvRecord = 14563;
constexpr uint32_t InvalidReportSchema = 14564;
constexpr uint32_t TslvRecordNotFound = 14565;
constexpr uint32_t ReadPastEndOfTslvRecord = 14566;
// A stored password text that neither stored form can read.
constexpr uint32_t InvalidScrambledText = 14569;
// A compressed body that does not inflate: damaged, truncated or read with
// the wrong key.
constexpr uint32_t CompressedDataDamaged = 14570;

constexpr uint32_t ErrorGroup = 14592;
constexpr uint32_t NotImplemented = 14593;
constexpr uint32_t MemoryFull = 14594;
constexpr uint32_t NoSystemResources = 14595;
constexpr uint32_t NotSupported = 14596;
constexpr uint32_t UserCancelled = 14597;
// A record or legacy version the reader does not accept; it has no text.
constexpr uint32_t BadVersion = 14598;

constexpr uint32_t MfcErrorGroup = 14656;
constexpr uint32_t ArchiveExceptionBase = 14657; // + the cause of an archive exception
constexpr uint32_t ArchiveBadSchema = 14664;
constexpr uint32_t ArchiveLastCause = 14666;
constexpr uint32_t OleError = 14667;

constexpr uint32_t DllErrorGroup = 14720;
constexpr uint32_t DllUnusable = 14721;
constexpr uint32_t DllNotLoaded = 14722;
constexpr uint32_t DllFailedBefore = 14723;

constexpr uint32_t DibErrorGroup = 14848;
constexpr uint32_t UnrecognizedBitmapFormat = 14849;

constexpr uint32_t Not4xReport = 29833;

// A text that has to be laid out (for the definition export) has no layout.
constexpr uint32_t NoTextLayout = 31570;

// The caption string of a status's group.
constexpr uint32_t groupOf(uint32_t code) { return code & ~0x3Fu; }
} // namespace Status
