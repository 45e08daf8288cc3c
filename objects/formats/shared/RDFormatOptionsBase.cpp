/*
 * Supplies the default behaviour of format objects and the rules for handing them between owners
 * and users. Comparison and intersection first look at the set masks of both objects and ask the
 * virtual isOptionDifferent just when both carry the option, so a derived class supplies the value
 * comparison and inherits the rest. The pointer functions follow two regimes, chosen by `counted`:
 * an owner that deletes, or users that add and release uses. A slot must keep to one of them
 * throughout its life.
 */
#include "objects/formats/shared/RDFormatOptionsBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

#include <string>

IMPLEMENT_DYNCREATE(RDFormatOptionsBase, CSObject)

RDFormatOptionsBase::RDFormatOptionsBase(const RDFormatOptionsBase& other)
    : RDUseCountedFormat(), m_setMask(other.m_setMask)
{
}

RDFormatOptionsBase& RDFormatOptionsBase::operator=(const RDFormatOptionsBase& other)
{
    // The use count is not copied: it tells who holds this object, not what the object carries.
    m_setMask = other.m_setMask;
    return *this;
}

uint32_t RDFormatOptionsBase::serialize(CSArchive& archive)
{
    return RecordFormat::beginLegacyLoad(archive);
}

uint32_t RDFormatOptionsBase::writeOptionValues(CSArchive&)
{
    return 0;
}

uint32_t RDFormatOptionsBase::readOptionValues(CSArchive&, RDFieldManager*)
{
    return 0;
}

void RDFormatOptionsBase::setConditionFormula(RDFormulaFieldDefinition*, int32_t) {}

RDFormulaFieldDefinition* RDFormatOptionsBase::getConditionFormula(int32_t) const
{
    return nullptr;
}

bool RDFormatOptionsBase::dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other)
{
    if (!isOptionSetAndDifferent(mask, other))
        return false;
    m_setMask &= ~mask;
    return true;
}

bool RDFormatOptionsBase::isOptionDifferent(uint32_t, const RDFormatOptionsBase&) const
{
    // The base has no option values to compare, so here an option counts as different just when
    // one side lacks it.
    return false;
}

bool RDFormatOptionsBase::wouldChangeOption(uint32_t mask, const RDFormatOptionsBase& other) const
{
    if (!other.carries(mask))
        return false;
    // With masks 0x1 here and 0x3 in `other`, option 0x2 would change without a comparison, while
    // 0x1 depends on the values.
    return !carries(mask) || isOptionDifferent(mask, other);
}

bool RDFormatOptionsBase::isOptionSetAndDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    if (!carries(mask))
        return false;
    if (!other.carries(mask))
        return true;
    return isOptionDifferent(mask, other);
}

void RDFormatOptionsBase::dropDifferentOptions(const uint32_t* masks, int32_t count, const RDFormatOptionsBase& other)
{
    if (m_setMask == 0 || count < 1)
        return;
    for (int32_t i = 0; i < count; ++i)
        dropOptionIfDifferent(masks[i], other);
}

bool RDFormatOptionsBase::wouldChangeAnyOption(const uint32_t* masks, int32_t count,
    const RDFormatOptionsBase& other) const
{
    if (count < 1 || other.m_setMask == 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (wouldChangeOption(masks[i], other))
            return true;
    }
    return false;
}

uint32_t DeleteOwnedFormat(RDFormatOptionsBase* format)
{
    if (!format)
        return 0;
    const int32_t uses = format->getUseCount();
    if (uses <= 0) {
        delete format;
        return 0;
    }
    // Deleting it would leave its users with a dangling pointer.
    format->deleteWithLastUse();
    const std::string reason = "The format given up is still held by " + std::to_string(uses)
        + (uses == 1 ? " user" : " users") + "; the last of them deletes it.";
    return ReportError(Status::NotSupported, 0, CString::FromUtf8(reason));
}

uint32_t ReplaceFormatPointer(RDFormatOptionsBase*& slot, RDFormatOptionsBase* newObject, uint16_t counted)
{
    // Without this test, replacing an object by itself uncounted would delete the object the slot
    // still points at.
    if (slot == newObject)
        return 0;
    RDFormatOptionsBase* old = slot;
    slot = newObject;
    // The new object gets its use before the old one is let go, so it survives even if the old one
    // held its last use.
    if (counted != 0 && newObject)
        newObject->addUse();
    if (!old)
        return 0;
    if (counted != 0) {
        old->releaseUse();
        return 0;
    }
    return DeleteOwnedFormat(old);
}

void DropUnusedFormat(RDFormatOptionsBase* format)
{
    if (!format)
        return;
    // An instance with no uses goes from 0 to 1 and back, and that release is what lets it delete
    // itself. One with 2 users goes to 3 and back to 2, and stays.
    format->addUse();
    format->releaseUse();
}
