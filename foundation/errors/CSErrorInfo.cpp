#include "foundation/errors/CSErrorInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CSErrorInfo, CObject)
IMPLEMENT_DYNAMIC(CSOleErrorInfo, CSErrorInfo)
IMPLEMENT_DYNAMIC(CSStaticErrorInfo, CSErrorInfo)
IMPLEMENT_DYNAMIC(CSReturnException, CException)

namespace {

// Read by every thread that makes a record.
std::atomic<uint32_t> maxChainLength{CSErrorInfo::DefaultMaxChainLength};

} // namespace

CSErrorInfo::CSErrorInfo(uint32_t code, CSErrorInfo* cause, const CString& message)
    : m_code(code), m_cause(cause), m_message(message)
{
    if (!m_cause)
        return;
    m_cause->addRef();
    m_chainLength = m_cause->m_chainLength == UINT32_MAX ? UINT32_MAX : m_cause->m_chainLength + 1;
    const uint32_t limit = getMaxChainLength();
    if (m_chainLength > limit)
        cutChain(limit);
}

CSErrorInfo::~CSErrorInfo()
{
    releaseChain(m_cause);
}

uint32_t CSErrorInfo::getMaxChainLength()
{
    return maxChainLength.load();
}

uint32_t CSErrorInfo::setMaxChainLength(uint32_t length)
{
    return maxChainLength.exchange(length < MinChainLength ? MinChainLength : length);
}

void CSErrorInfo::cutChain(uint32_t length)
{
    // Static records have no cause, so the walk stops on them and never
    // writes to what every thread shares.
    CSErrorInfo* record = this;
    for (uint32_t kept = 1; record->m_cause && kept < length; ++kept) {
        record->m_chainLength = length - kept + 1;
        record = record->m_cause;
    }
    CSErrorInfo* dropped = record->m_cause;
    if (!dropped)
        return;
    record->m_cause = nullptr;
    record->m_chainLength = 1;
    releaseChain(dropped);
}

void CSErrorInfo::releaseChain(CSErrorInfo* record)
{
    // Static records are shared by the whole process and outlive every
    // reference, so only counted records are deleted.
    while (record && record->m_refs.fetch_sub(1) == 1 && !record->IsKindOf(RUNTIME_CLASS(CSStaticErrorInfo))) {
        CSErrorInfo* cause = record->m_cause;
        // Taken first, so that the destructor below has nothing to release.
        record->m_cause = nullptr;
        delete record;
        record = cause;
    }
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
    releaseChain(this);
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
