/*
 * Turns the parts of a running total that refer to other objects into a byte image and reads them
 * back. Storing and loading hand mirrored callbacks to the shared archive helpers, and both walk
 * the parts in one fixed order: summarized field, evaluate condition, reset condition, second
 * field. Nothing in the stream names a part, so a change to the writing order or form needs the
 * same change on the reading side. Loading fills a state held by the caller, whose destructor
 * disposes of conditions that were not taken.
 */
#include "commands/groups/RunningTotalConditionImage.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

namespace {

constexpr UINT ConditionImageGrowBytes = 4096;

// A present flag, then the field's identity when there is one.
uint32_t writeImageField(CSArchive& archive, const RDFieldDefinition* field)
{
    if (uint32_t status = archive.writeWordSafe(field ? 1 : 0))
        return status;
    return field ? field->writeIdentity(archive) : Status::Ok;
}

uint32_t writeImageCondition(CSArchive& archive, const RDRTotalConditionRef* condition)
{
    // A missing condition still writes one word, the NoCondition value, so the reader can load
    // both conditions without a present flag in front.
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
    // With a flag of 0 the field stays null and the result is Ok; reading a reference here anyway
    // would eat the bytes of the next part.
    return present ? manager.loadFieldDefinitionRef(archive, nullptr, field) : Status::Ok;
}

uint32_t readConditionImage(CSArchive& archive, RDFieldManager& manager, RDRunningTotalConditionState& state)
{
    if (uint32_t status = readImageField(archive, manager, state.summarizedField))
        return status;
    if (uint32_t status = manager.loadRunningTotalConditionRef(archive, state.evaluateCondition))
        return status;
    // If this fails, the evaluate condition already read stays in the state and goes with it.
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
    // Both pointers may name one condition; without this test it would be looked at again after
    // its deletion.
    if (resetCondition != evaluateCondition)
        deleteUntakenCondition(resetCondition);
}

bool storeRunningTotalConditionImage(const RDRunningTotalFieldDefinition& runningTotal, RDStoredImage& image)
{
    return storeArchiveImage(
        image, [&](CSArchive& archive) { return writeConditionImage(archive, runningTotal); }, ConditionImageGrowBytes);
}

uint32_t loadRunningTotalConditionImage(const RDStoredImage& image, RDFieldManager* manager,
    RDRunningTotalConditionState& state)
{
    if (!manager)
        return ReportError(Status::NotSupported);
    return loadArchiveImage(image, [&](CSArchive& archive) { return readConditionImage(archive, *manager, state); });
}
