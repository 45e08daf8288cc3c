#pragma once
// Reads an older report's "Database (TLV)" stream into a PreQEDatabase.
//
// The stream is a flat run of tag-length-value items. Most records are
// searched for: items of other tags before them are skipped. Every count is
// checked against the limits and every length against the item that holds
// it, so a damaged stream gives a status, never more than the limits allow.
// Statuses: 14596 "Not supported." for a missing or malformed record (a
// search that reaches the end of the stream among them), 14563 "Invalid TLV
// record." for a damaged item or a limit passed, 14594 "Memory full.".
#include "database/legacy/LegacyDatabaseLimits.h"
#include "database/legacy/LegacyDatabaseModel.h"

#include <cstdint>
#include <functional>

class TLVDescriptor;

// What the reader asks of its host. The reader shows nothing itself.
struct LegacyReadHost {
    // The folder of the report; a query file it names is found from there
    // and only in the data folders (QueryFileLocations).
    CString reportFolder;
    // Asked when a query file the report names is missing: may give another
    // path, and clears `useSavedCopy` to take it in place of the copy saved
    // in the report.
    std::function<void(const CString& savedPath, CString& chosenPath, bool& useSavedCopy)> chooseQuery;
    // Told of what the user should know (also kept in the definition's
    // warnings): a status code and its detail.
    std::function<void(uint32_t code, const CString& detail)> warn;
};

// Reads the whole definition from the current position of `stream` into
// `database` (which should be fresh). On failure `database` holds what was
// read before it and the status is the current error (for a query-based
// definition only the result).
[[nodiscard]] uint32_t ReadPreQEDatabase(TLVDescriptor& stream, PreQEDatabase& database,
    const LegacyDatabaseLimits& limits = LegacyDatabaseLimits::defaults(), const LegacyReadHost* host = nullptr);

// Expands the next run of embedded query-file items into a new private
// temporary file in the engine's scratch folder and gives its path; 14598
// when the file cannot be made or written, the search's status when there
// is no such item.
[[nodiscard]] uint32_t ExtractEmbeddedQueryFile(TLVDescriptor& stream, CString& temporaryPath);

// The item tags of the stream.
namespace LegacyTags {
constexpr uint16_t Header = 0x2000;
constexpr uint16_t TableCount = 0x2003;
constexpr uint16_t TableLocation = 0x2004;
constexpr uint16_t TableStoredText = 0x2005;
constexpr uint16_t TableLibrary = 0x2006;
constexpr uint16_t FieldCount = 0x2007;
constexpr uint16_t FieldName = 0x2008;
constexpr uint16_t Field = 0x2009;
constexpr uint16_t IndexCount = 0x200a;
constexpr uint16_t Index = 0x200b;
constexpr uint16_t IndexKeys = 0x200c;
constexpr uint16_t LinkCount = 0x200d;
constexpr uint16_t LinkTable = 0x200e;
constexpr uint16_t LinkField = 0x200f;
constexpr uint16_t Link = 0x2010;
constexpr uint16_t TableAlias = 0x2011;
constexpr uint16_t Logon = 0x2012;
constexpr uint16_t LinkFieldCount = 0x2013;
constexpr uint16_t IndexExpression = 0x2014;
constexpr uint16_t IndexExpressionWord = 0x2015;
constexpr uint16_t IndexFirstText = 0x2016;
constexpr uint16_t IndexSecondText = 0x2017;
constexpr uint16_t TableDatabaseType = 0x2018;
constexpr uint16_t ServerType = 0x2019;
constexpr uint16_t ServerName = 0x201a;
constexpr uint16_t DatabaseName = 0x201b;
constexpr uint16_t UserId = 0x201c;
constexpr uint16_t TableDirectory = 0x201f;
constexpr uint16_t TableFile = 0x2020;
constexpr uint16_t TableDictionary = 0x2021;
constexpr uint16_t TableName = 0x2022;
constexpr uint16_t DatabaseTexts = 0x2023;
constexpr uint16_t Text = 0x2024;
constexpr uint16_t FieldDescription = 0x2029;
constexpr uint16_t ParameterCount = 0x202a;
constexpr uint16_t ParameterName = 0x202b;
constexpr uint16_t ParameterHeader = 0x202c;
constexpr uint16_t ParameterValue = 0x202d;
constexpr uint16_t Options = 0x2036;
constexpr uint16_t EmbeddedQueryFile = 0x2038;
constexpr uint16_t LogonExtra = 0x2039;
constexpr uint16_t FieldTextA = 0x203a;
constexpr uint16_t FieldTextB = 0x203b;
constexpr uint16_t FieldList = 0x203c;
constexpr uint16_t FieldListName = 0x203d;
constexpr uint16_t FieldListTextA = 0x203e;
constexpr uint16_t FieldListTextB = 0x203f;
constexpr uint16_t FieldListTextC = 0x2040;
constexpr uint16_t FieldListWords = 0x2041;
constexpr uint16_t Version = 0x2044;
constexpr uint16_t ParameterValueCount = 0x2049;
constexpr uint16_t ParameterValueLength = 0x204a;
constexpr uint16_t ParameterValueBytes = 0x204b;
constexpr uint16_t ParameterValueKind = 0x204c;
constexpr uint16_t ParameterRangeFlags = 0x204d;
constexpr uint16_t DriverLibrary = 0x2045;
constexpr uint16_t DriverKind = 0x2046;
constexpr uint16_t DriverData = 0x2047;
constexpr uint16_t BlockNumber = 0x204e;
constexpr uint16_t BlockKind = 0x204f;
constexpr uint16_t BlockData = 0x2050;
constexpr uint16_t BlockValue = 0x2051;
constexpr uint16_t Qualifier = 0x2052;
} // namespace LegacyTags
