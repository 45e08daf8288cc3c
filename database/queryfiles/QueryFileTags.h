#pragma once
// The item tags of the binary query files of the older query tool. A file
// is a flat run of items (a 16-bit tag, a 16-bit length, the payload, all
// little-endian); a record that owns sub-records is followed by them, and a
// count in its payload says how many.
#include <cstdint>

namespace QueryFileTags {
constexpr uint16_t PromptValue = 0x1042;
constexpr uint16_t SkippedPairs = 0x401E;
constexpr uint16_t QuerySkippedPairs = 0x4021;
constexpr uint16_t ColumnsSkipped = 0x4026;
constexpr uint16_t ColumnSkipped = 0x4028;
constexpr uint16_t TrailingSkipped = 0x402A;
constexpr uint16_t Unreadable = 0x402C;
constexpr uint16_t Header = 0x5000;
constexpr uint16_t HeaderTextA = 0x5001;
constexpr uint16_t HeaderTextB = 0x5002;
constexpr uint16_t TableA = 0x5003;
constexpr uint16_t TableB = 0x5004;
constexpr uint16_t TableC = 0x5005;
constexpr uint16_t Table = 0x5006;
constexpr uint16_t Alias = 0x5007;
constexpr uint16_t Qualifier = 0x5008;
constexpr uint16_t TableName = 0x5009;
constexpr uint16_t TableTextA = 0x500A;
constexpr uint16_t TableTextB = 0x500B;
constexpr uint16_t ServerLibrary = 0x500C;
constexpr uint16_t Logon = 0x500D;
constexpr uint16_t TableCTextA = 0x5011;
constexpr uint16_t Field = 0x5012;
constexpr uint16_t FieldName = 0x5013;
constexpr uint16_t FieldTable = 0x5014;
constexpr uint16_t FieldDescription = 0x5015;
constexpr uint16_t Index = 0x5016;
constexpr uint16_t IndexTextC = 0x5019;
constexpr uint16_t IndexTextB = 0x501A;
constexpr uint16_t IndexTextA = 0x501B;
constexpr uint16_t TableItem = 0x501C;
constexpr uint16_t GroupText = 0x501E;
constexpr uint16_t GroupTextB = 0x501F;
constexpr uint16_t Query = 0x5020;
constexpr uint16_t QueryName = 0x5021;
constexpr uint16_t QueryTextB = 0x5022;
constexpr uint16_t QueryTable = 0x5023;
constexpr uint16_t QueryTableTextA = 0x5024;
constexpr uint16_t QueryTableTextB = 0x5025;
constexpr uint16_t FieldColumn = 0x5026;
constexpr uint16_t IgnoredColumn = 0x5027;
constexpr uint16_t ColumnName = 0x5029;
constexpr uint16_t ColumnText = 0x502A;
constexpr uint16_t Link = 0x502B;
constexpr uint16_t LinkText = 0x502C;
constexpr uint16_t Dictionary = 0x502D;
constexpr uint16_t Sort = 0x502F;
constexpr uint16_t Selection = 0x5031;
constexpr uint16_t SelectionValue = 0x5032;
constexpr uint16_t DataMarker = 0x5033;
constexpr uint16_t DataMarkerB = 0x5034;
constexpr uint16_t DataMarkerC = 0x5035;
constexpr uint16_t SqlText = 0x5036;
constexpr uint16_t FormulaColumn = 0x5037;
constexpr uint16_t FormulaText = 0x5038;
constexpr uint16_t TableCText = 0x5039;
constexpr uint16_t DictionaryTextA = 0x503A;
constexpr uint16_t SectionName = 0x503B;
constexpr uint16_t DictionaryTextB = 0x503C;
constexpr uint16_t DictionarySkipped = 0x503D;
constexpr uint16_t BoardPair = 0x503E;
constexpr uint16_t IgnoredColumnB = 0x5040;
constexpr uint16_t ResultColumnNames = 0x5041;
constexpr uint16_t Marker = 0x5042;
constexpr uint16_t ResultColumns = 0x601E;
constexpr uint16_t ResultColumn = 0x601F;
constexpr uint16_t ResultColumnName = 0x6020;
} // namespace QueryFileTags

// Sizes of the fixed records.
namespace QueryFileSizes {
constexpr uint16_t Header = 11;
constexpr uint16_t Table = 14;
constexpr uint16_t TableOther = 12;
constexpr uint16_t Field = 22;
constexpr uint16_t Index = 84;
constexpr uint16_t IndexKeys = 16;
constexpr uint16_t TableItem = 14;
constexpr uint16_t Query = 14;
constexpr uint16_t QueryTable = 10;
constexpr uint16_t FieldColumn = 12;
constexpr uint16_t FormulaColumn = 4;
constexpr uint16_t IgnoredColumnB = 10;
constexpr uint16_t Link = 102;
constexpr uint16_t LinkEntries = 10;
constexpr uint16_t Dictionary = 22;
constexpr uint16_t Sort = 14;
constexpr uint16_t Selection = 16;
constexpr uint16_t ResultColumns = 4;
constexpr uint16_t ResultColumn = 12;
constexpr uint16_t PromptValue = 1030;
constexpr uint16_t PromptText = 256;
// The largest payload an item may have.
constexpr uint16_t MaximumPayload = 0xFFF0;
} // namespace QueryFileSizes
