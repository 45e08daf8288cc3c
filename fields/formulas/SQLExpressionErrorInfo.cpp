/*
 * Makes error records that carry an SQL expression's field and text span, and finds them again in
 * an error chain. reportSQLExpressionError puts the record on top of its cause;
 * findSQLExpressionError walks from the head down through the causes.
 */
#include "fields/formulas/SQLExpressionErrorInfo.h"

#include "foundation/errors/ErrorReporting.h"

#include <new>

IMPLEMENT_DYNAMIC(SQLExpressionErrorInfo, CSErrorInfo)

SQLExpressionErrorInfo::SQLExpressionErrorInfo(uint32_t code, const RDFieldDefinitionInterface* key, int32_t start,
    int32_t end, CSErrorInfo* cause, const CString& message)
    : CSErrorInfo(code, cause, message), m_key(key), m_start(start), m_end(end)
{
}

SQLExpressionErrorInfo* AsSQLExpressionErrorInfo(CSErrorInfo* record)
{
    return record && record->IsKindOf(RUNTIME_CLASS(SQLExpressionErrorInfo))
        ? static_cast<SQLExpressionErrorInfo*>(record)
        : nullptr;
}

uint32_t reportSQLExpressionError(uint32_t code, const RDFieldDefinitionInterface* key, int32_t end, int32_t start,
    uint32_t causeCode, const CString& message)
{
    const CSErrorInfoRef cause = causeCode ? MakeErrorInfo(causeCode) : CSErrorInfoRef();
    // The parameters arrive as end, start, but the constructor takes start, end; both are int32_t,
    // so the compiler would not notice a mix-up.
    auto* record = new (std::nothrow) SQLExpressionErrorInfo(code, key, start, end, cause.get(), message);
    if (record)
        (void)SetCurrentError(CSErrorInfoRef(record));
    else if (cause)
        (void)SetCurrentError(cause);
    return code;
}

CSErrorInfoRef findSQLExpressionError(CSErrorInfoRef chain)
{
    // The head itself is tested first, so with several matching records the outermost wins.
    for (CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        if (AsSQLExpressionErrorInfo(record))
            return CSErrorInfoRef(record);
    }
    return CSErrorInfoRef();
}
