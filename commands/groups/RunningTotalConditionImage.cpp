#include "commands/groups/RunningTotalConditionImage.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

namespace {

constexpr UINT ConditionImageGrowBytes = 4096;
constexpr int ConditionImageBufferBytes = 4096;

// A present flag, then the field's identity when there is one.
uint32_t writeImageField(CSArchive& archive, const RDFieldDefinition* field)
{
    if (uint32_t status = archive.writeWordSafe(field ? 1 : 0))
        return status;
    return field ? field->writeIdentity(archive) : Status::Ok;
}

uint32_t writeImageCondition(CSArchive& archive, const RDRTotalConditionRef* condition)
{
    return condition ? condition->writeIdentity(archive)
                     : archive.writeWordSafe(static_cast<int32_t>(RDRTotalConditionRef::NoCondition));
}

uint32_t writeConditionImage(CSArchive& archive, const RDRunningTotalFieldDefinition& runningTotal)
{
    if (uint32_t status = writeImageField(archive, runningTotal.getSummarizedField()))
        return status;
    if (uint32_t status = writeImageCondition(archive, runningTotal.getEvaluateCondition()))
        return status;
    if (uint32_t status = writeImageCondition(archive, runningTotal.getResetCondition()))
        return status;
    return writeImageField(archive, runningTotal.getSecondField());
}

uint32_t readImageField(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    field = nullptr;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    return present ? manager.loadFieldDefinitionRef(archive, nullptr, field) : Status::Ok;
}

uint32_t readConditionImage(CSArchive& archive, RDFieldManager& manager, RDRunningTotalConditionState& state)
{
    if (uint32_t status = readImageField(archive, manager, state.summarizedField))
        return status;
    if (uint32_t status = manager.loadRunningTotalConditionRef(archive, state.evaluateCondition))
        return status;
    if (uint32_t status = manager.loadRunningTotalConditionRef(archive, state.resetCondition))
        return status;
    return readImageField(archive, manager, state.secondField);
}

} // namespace

void deleteUntakenCondition(RDRTotalConditionRef* condition)
{
    if (condition && condition->getReferenceCount() == 0)
        delete condition;
}

RDRunningTotalConditionState::~RDRunningTotalConditionState()
{
    deleteUntakenCondition(evaluateCondition);
    if (resetCondition != evaluateCondition)
        deleteUntakenCondition(resetCondition);
}

bool storeRunningTotalConditionImage(const RDRunningTotalFieldDefinition& runningTotal, RDStoredImage& image)
{
    CSMemFile file(ConditionImageGrowBytes);
    {
        CSArchive archive(&file, CArchive::store, ConditionImageBufferBytes);
        uint32_t status = writeConditionImage(archive, runningTotal);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
        if (status != Status::Ok)
            return false;
    }
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    image.bytes.reset(file.detach());
    image.length = length;
    return image.bytes != nullptr;
}

uint32_t loadRunningTotalConditionImage(const RDStoredImage& image, RDFieldManager* manager,
    RDRunningTotalConditionState& state)
{
    if (!image.bytes || image.length == 0 || !manager)
        return ReportError(Status::NotSupported);
    CSMemFile file(0);
    // Read only: the bytes stay the image's.
    if (uint32_t status = file.attach(image.bytes.get(), image.length, 0))
        return status;
    uint32_t status = Status::Ok;
    {
        CSArchive archive(&file, CArchive::load, ConditionImageBufferBytes);
        status = readConditionImage(archive, *manager, state);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    (void)file.detach();
    return status;
}
