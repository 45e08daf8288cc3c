#include "commands/analysis/OlapGridStateImage.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

namespace {

constexpr UINT OlapStateGrowBytes = 1024;
constexpr int OlapStateArchiveBuffer = 4096;

} // namespace

uint32_t OlapGridStateImage::write(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
    const RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager)
{
    CSMemFile file(OlapStateGrowBytes);
    {
        CSArchive archive(file.getFileObject(), CArchive::store, OlapStateArchiveBuffer);
        uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(conditions.getSize()));
        for (int32_t i = 0; status == 0 && i < conditions.getSize(); ++i)
            status = conditions.condition(i)->storeLegacy(archive, manager);
        if (status == 0)
            status = archive.writeWordSafe(uint16_t{0});
        if (status == 0)
            status = archive.writeWordSafe(static_cast<uint16_t>(parameters.getSize()));
        for (int32_t i = 0; status == 0 && i < parameters.getSize(); ++i)
            status = parameters.parameter(i)->storeCopy(archive, manager);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
        if (status)
            return status;
    }
    const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
    try {
        m_bytes.assign(file.data(), file.data() + length);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_cubeObject = ComPtr<IUnknown>(cubeObject);
    return 0;
}

uint32_t OlapGridStateImage::read(RDOlapGridQualifyDimConditionList& conditions,
    RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager) const
{
    if (m_bytes.empty())
        return ReportError(Status::NotSupported);
    CSMemFile file(0);
    // Read only: the image stays for the next undo or redo.
    if (uint32_t status = file.attach(const_cast<BYTE*>(m_bytes.data()), static_cast<UINT>(m_bytes.size()), 0))
        return status;
    uint32_t status = 0;
    {
        CSArchive archive(file.getFileObject(), CArchive::load, OlapStateArchiveBuffer);
        uint16_t count = 0;
        status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == 0 && i < count; ++i) {
            std::unique_ptr<RDOlapGridQualifyDimCondition> condition(new (std::nothrow) RDOlapGridQualifyDimCondition);
            status = condition ? condition->loadLegacy(archive, manager) : ReportError(Status::MemoryFull);
            if (status == 0 && !conditions.add(condition.get()))
                status = ReportError(Status::MemoryFull);
            if (status == 0)
                condition.release();
        }
        uint16_t flag = 0;
        if (status == 0)
            status = archive.readWordSafe(flag);
        if (status == 0 && flag != 0)
            status = ReportError(Status::NotSupported);
        if (status == 0)
            status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == 0 && i < count; ++i) {
            std::unique_ptr<RDOlapGridRowColumnParameter> parameter(new (std::nothrow) RDOlapGridRowColumnParameter);
            status = parameter ? parameter->loadCopy(archive, manager) : ReportError(Status::MemoryFull);
            if (status == 0 && !parameters.add(parameter.get()))
                status = ReportError(Status::MemoryFull);
            if (status == 0)
                parameter.release();
        }
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    (void)file.detach();
    return status;
}
