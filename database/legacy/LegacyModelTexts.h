#pragma once
// The descriptor texts that the older file-based drivers take as a table's
// definition: fields closed by ";", numbers as unsigned 16-bit decimals. A
// name or text holding ";" or "\" has it escaped with "\", so that a name
// can never add a field of its own to the descriptor.
#include "database/legacy/LegacyDatabaseModel.h"

#include <cstdint>

// Appends the table's kind, name, second word, field count, the fields in
// list order (newest first) and four zeros.
// 14596 "Not supported." without a table.
[[nodiscard]] uint32_t DescribePreQETable(const LegacyTable* table, CString& text);
// Appends the 14 fields of one field's descriptor.
void DescribePreQEField(const LegacyField& field, CString& text);
// Appends the index count, each index's descriptor and 257 zeros.
[[nodiscard]] uint32_t DescribePreQEIndexes(const std::vector<LegacyIndex>& indexes, CString& text);
void DescribePreQEIndex(const LegacyIndex& index, CString& text);

// A descriptor field's text with its separator and escape escaped.
CString EscapeDescriptorField(const CString& value);
