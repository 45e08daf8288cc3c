#pragma once
// SQL expression errors: a record of the foundation's error chain that
// also names the SQL expression field whose check failed and the span of
// the faulty part of its text (both offsets negative: no position known).
#include "foundation/errors/CSErrorInfo.h"

#include <cstdint>

class RDFieldDefinitionInterface;

class SQLExpressionErrorInfo : public CSErrorInfo {
    DECLARE_DYNAMIC(SQLExpressionErrorInfo)
public:
    // `key` is only compared with, never followed.
    SQLExpressionErrorInfo(uint32_t code, const RDFieldDefinitionInterface* key, int32_t start, int32_t end,
        CSErrorInfo* cause, const CString& message);

    const RDFieldDefinitionInterface* getKey() const { return m_key; }
    int32_t getStart() const { return m_start; }
    int32_t getEnd() const { return m_end; }
    bool hasPosition() const { return m_start >= 0 || m_end >= 0; }

private:
    const RDFieldDefinitionInterface* m_key;
    int32_t m_start;
    int32_t m_end;
};

// The record for `code` over the chain of `causeCode` (none for 0), made
// the thread's current error; returns `code`. Without memory the cause's
// chain stays current.
uint32_t reportSQLExpressionError(uint32_t code, const RDFieldDefinitionInterface* key, int32_t end, int32_t start,
    uint32_t causeCode, const CString& message);
// The first SQL expression record of the chain, from its head; none. The
// caller's reference moves in and is released.
CSErrorInfoRef findSQLExpressionError(CSErrorInfoRef chain);
SQLExpressionErrorInfo* AsSQLExpressionErrorInfo(CSErrorInfo* record);
