#include "analysis/crosstab/CrossTabGroupDescription.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDGroupOptions.h"

#include <memory>
#include <new>

uint32_t CrossTabGroupDescription::storeGroupOptions(const RDGroupOptions& groupOptions)
{
    // Writing walks the options, so a detached copy is written and the
    // caller's options stay untouched.
    std::unique_ptr<RDGroupOptions> copy(new (std::nothrow) RDGroupOptions(groupOptions));
    if (!copy)
        return ReportError(Status::MemoryFull);
    CSMemFile file(1024);
    if (const uint32_t status = copy->saveToMemory(file))
        return status;
    const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
    const BYTE* data = file.data();
    m_bytes.assign(data, data + length);
    return 0;
}

RDGroupOptions* CrossTabGroupDescription::loadGroupOptions(RDFieldManager* fieldManager) const
{
    if (m_bytes.empty())
        return nullptr;
    // The file reads a private copy: attaching never writes, but takes a
    // mutable buffer.
    std::vector<uint8_t> bytes(m_bytes);
    CSMemFile file(1024);
    if (file.attach(bytes.data(), static_cast<UINT>(bytes.size()), 0) != 0)
        return nullptr;
    RDReportDefinition* definition = fieldManager ? fieldManager->getReportDefinition() : nullptr;
    return RDGroupOptions::loadFromMemory(file, fieldManager, definition);
}
