#pragma once
// The boolean options a connection's driver gives through its capabilities
// (the three that reshape the order of the report's links among them), read
// by name. A driver is never installed on demand: a connection whose driver
// is missing fails the read with the driver's name, when it is one of the
// engine's allow-list, and the read is not retried.
#include "engines/queryengine/IQEConnection.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The connection's driver library name; empty without a connection or
// when the engine fails.
CString getConnectionDLLName(IQEConnection* connection);

// The value of the connection's property `name` into `value` (cleared
// first): the engine's result; 14596 (a success without a value) without a
// connection, S_FALSE when the connection has no property collection.
HRESULT getConnectionProperty(const char16_t* name, IQEConnection* connection, VARIANT& value);

// Whether the connection's boolean property `name` is VARIANT_TRUE, into
// `flag` (1 or 0), which is written only on success. 14596 for a value that
// is no VT_BOOL (or none); a failing read is reported through
// GetErrorInfoText, and a missing driver (0x80049005) as 31820 under a
// record that names the driver.
[[nodiscard]] uint32_t getBooleanConnectionOption(const char16_t* name, IQEConnection* connection, uint16_t& flag);

// "Apply Inner Joins First", "Sort Links By Join Type", "Sort Links By
// Level" through getBooleanConnectionOption.
[[nodiscard]] uint32_t getApplyInnerJoinsFirst(IQEConnection* connection, uint16_t& flag);
[[nodiscard]] uint32_t getSortLinksByJoinType(IQEConnection* connection, uint16_t& flag);
[[nodiscard]] uint32_t getSortLinksByLevel(IQEConnection* connection, uint16_t& flag);
