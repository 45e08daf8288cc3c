// What the data interface keeps for the conversion of older reports: the
// names the conversion numbers, its flag, the carried-over logon values
// and an engine object it holds on to.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <cstdint>
#include <iterator>

RDReportDocument* DBDataInterface::getDocument() const
{
    return m_reportDefinition ? m_reportDefinition->getDocument() : nullptr;
}

uint32_t DBDataInterface::setConversionName(const CString& name, uint32_t value)
{
    // The map holds the number itself in place of a pointer.
    void* held = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
    return m_conversionNames.setAt(name, held) ? Status::Ok : ReportError(Status::MemoryFull);
}

bool DBDataInterface::findConversionName(const CString& name, uint32_t& value) const
{
    void* held = nullptr;
    if (!m_conversionNames.lookup(name, held))
        return false;
    value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(held));
    return true;
}

uint32_t DBDataInterface::setLegacyLogonInfo(int32_t index, int16_t value, const CString& first, const CString& second)
{
    if (index < 0 || index >= static_cast<int32_t>(std::size(m_legacyLogonInfo)))
        return ReportError(Status::InvalidArgument);
    m_legacyLogonInfo[index] = {value, first, second};
    return Status::Ok;
}

bool DBDataInterface::getLegacyLogonInfo(int32_t index, int16_t& value, CString& first, CString& second) const
{
    if (index < 0 || index >= static_cast<int32_t>(std::size(m_legacyLogonInfo)))
        return false;
    value = m_legacyLogonInfo[index].value;
    first = m_legacyLogonInfo[index].first;
    second = m_legacyLogonInfo[index].second;
    return true;
}
