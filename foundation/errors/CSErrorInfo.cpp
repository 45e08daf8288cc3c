#include "foundation/errors/CSErrorInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CSErrorInfo, CObject)
IMPLEMENT_DYNAMIC(CSOleErrorInfo, CSErrorInfo)
IMPLEMENT_DYNAMIC(CSStaticErrorInfo, CSErrorInfo)
IMPLEMENT_DYNAMIC(CSReturnException, CException)

CSErrorInfo::CSErrorInfo(uint32_t code, CSErrorInfo* cause, const CString& message)
    : m_code(code), m_cause(cause), m_message(message)
{
    if (m_cause)
        m_cause->addRef();
}

CSErrorInfo::~CSErrorInfo()
{
    if (m_cause)
        m_cause->release();
}

bool CSErrorInfo::hasCode(uint32_t code) const
{
    for (const CSErrorInfo* record = this; record; record = record->m_cause) {
        if (record->m_code == code)
            return true;
    }
    return false;
}

CString CSErrorInfo::getMessage() const
{
    return FormatErrorMessage(m_code, m_message);
}

void CSErrorInfo::addRef()
{
    m_refs.fetch_add(1);
}

void CSErrorInfo::release()
{
    // Static records are shared by the whole process and outlive every
    // reference, so only counted records are deleted.
    if (m_refs.fetch_sub(1) == 1 && !IsKindOf(RUNTIME_CLASS(CSStaticErrorInfo)))
        delete this;
}

namespace {

CString oleErrorText(HRESULT status)
{
    char text[24];
    std::snprintf(text, sizeof(text), "OLE Error 0x%08X", static_cast<unsigned>(status));
    return CString::FromUtf8(text);
}

} // namespace

CSOleErrorInfo::CSOleErrorInfo(HRESULT status)
    : CSErrorInfo(Status::OleError, nullptr, oleErrorText(status)), m_status(status)
{
}

CSStaticErrorInfo::CSStaticErrorInfo(uint32_t code) : CSErrorInfo(code, nullptr, CString())
{
    m_refs.store(1);
}

CSErrorInfoRef::CSErrorInfoRef(CSErrorInfo* record) : m_record(record)
{
    if (m_record)
        m_record->addRef();
}

CSErrorInfoRef::CSErrorInfoRef(const CSErrorInfoRef& other) : CSErrorInfoRef(other.m_record) {}

CSErrorInfoRef& CSErrorInfoRef::operator=(const CSErrorInfoRef& other)
{
    return *this = other.m_record;
}

CSErrorInfoRef& CSErrorInfoRef::operator=(CSErrorInfo* record)
{
    if (record == m_record)
        return *this;
    // Taken before the old one is released: the new record may be a cause
    // that only the old one keeps alive.
    if (record)
        record->addRef();
    CSErrorInfo* old = m_record;
    m_record = record;
    if (old)
        old->release();
    return *this;
}

CSErrorInfoRef::~CSErrorInfoRef()
{
    if (m_record)
        m_record->release();
}
