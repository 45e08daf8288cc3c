#pragma once
// Reads a query file for a query-file connection. The data interface hands
// the text to the connection, whose engine checks its form and refuses what
// it does not accept; here only its size and encoding are checked.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// What a query file may take.
constexpr uint32_t MaximumQueryFileBytes = 256u << 10;

// The UTF-8 text of the file at `path` (a leading byte-order mark dropped):
// 14531 "File not found." when it is missing, 14534 "Access denied." when it
// cannot be read, 14596 "Not supported." when it is larger than the limit,
// not UTF-8 or holds a zero byte.
[[nodiscard]] uint32_t OpenQueryObject(const CString& path, CString& text);

// The bytes of the file at `path`, with the statuses of OpenQueryObject but
// for the checks of its text: a binary query file is read this way.
[[nodiscard]] uint32_t OpenQueryFileBytes(const CString& path, std::vector<uint8_t>& bytes);

// Whether `bytes` begin with the first line of a query file or dictionary
// in text form ("#lumora-query 1", "#lumora-dictionary 1", after a
// byte-order mark); any other file is taken as a binary query file.
bool IsQueryFileText(const std::vector<uint8_t>& bytes);
