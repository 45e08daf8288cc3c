/*
 * Adds summary fields and special variable fields to a report section on behalf of an automation
 * client. The nested XSection methods take the automation lock, clear the out pointer and forward
 * to the outer proxy, which does the work. Both adds run in the same order: reach the section and
 * document, check the arguments, have the field manager create the field definition, build an
 * object for it, and let finishAdd place that object and hand it back. A refused argument returns
 * before any field is created.
 */
#include "automation/sections/RDSectionProxy.h"

#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <cstdint>

namespace {

// "Error in File %1s:\nInvalid section." and "…Invalid summary type.".
constexpr uint32_t fieldKindsInvalidSectionString = 30420;
constexpr uint32_t invalidSummaryTypeString = 30506;

// The operations of LMSummaryType that the checks name.
enum SummaryType : int32_t {
    Sum = 0,
    Average = 1,
    Maximum = 4,
    Minimum = 5,
    Count = 6,
    DistinctCount = 9,
    Correlation = 10,
    Covariance = 11,
    WeightedAverage = 12,
    Percentile = 14,
    NthLargest = 15,
    NthSmallest = 16,
    Mode = 17,
    NthMostFrequent = 18,
    Percentage = 19,
};

// For these types the last argument of the add is an integer; the second-field types read the same
// argument as a field, and the remaining types ignore it.
bool takesFactor(int32_t type)
{
    return type == Percentile || type == NthLargest || type == NthSmallest || type == NthMostFrequent ||
           type == Percentage;
}

bool takesSecondField(int32_t type)
{
    return type == Correlation || type == Covariance || type == WeightedAverage;
}

// Releases the holds VariantToFieldDefinition took, on every path.
class HeldField {
public:
    HeldField() = default;
    // A copy would release the same hold a second time.
    HeldField(const HeldField&) = delete;
    HeldField& operator=(const HeldField&) = delete;
    ~HeldField()
    {
        // A field can be set without a hold having been taken, so the flag decides, not the
        // pointer alone.
        if (held && field)
            field->releaseHold();
    }
    RDFieldDefinition* field = nullptr;
    bool held = false;
};

} // namespace

// Percentage is settled first because it needs a summary as its field, not a plain value. For
// example, Percentage over a Sum summary passes, but over another Percentage it fails; Average on
// a non-numeric field fails, while Maximum on it passes.
bool RDSectionProxy::isSummaryOperationAllowed(int32_t summaryType, RDFieldDefinition& field)
{
    if (summaryType == Percentage) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
        if (!summary)
            return false;
        switch (summary->getOperation()) {
        case Sum:
        case Average:
        case Maximum:
        case Minimum:
        case Count:
        case DistinctCount:
            return true;
        default:
            return false;
        }
    }
    if (summaryType < 0 || summaryType > NthMostFrequent)
        return false;
    if (field.isNumericField())
        return true;
    // What remains for non-numeric fields are the operations that count, compare or rank values
    // without doing arithmetic on them.
    switch (summaryType) {
    case Maximum:
    case Minimum:
    case Count:
    case DistinctCount:
    case NthLargest:
    case NthSmallest:
    case Mode:
    case NthMostFrequent:
        return true;
    default:
        return false;
    }
}

HRESULT RDSectionProxy::addSummaryFieldObject(const VARIANT& field, LMSummaryType summaryType, LONG left, LONG top,
    const VARIANT& secondFieldOrFactor, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    RDReportDefinition* definition = section->getReportDefinition();
    RDAreaPair* pair = section->getAreaPair();
    // The page and the details have no records of their own to summarise.
    if (!definition || !pair || (pair != definition->getReportAreaPair() && !dynamic_cast<RDGroupAreaPair*>(pair)))
        return SetAutomationErrorFromStringId(IID_ISection, fieldKindsInvalidSectionString);
    const auto type = static_cast<int32_t>(summaryType);
    // This only bounds the number, 0 to 19; whether the operation suits the field can't be decided
    // until the field is resolved below.
    if (type < 0 || type > Percentage)
        return SetAutomationErrorFromStringId(IID_ISection, invalidSummaryTypeString);
    int32_t factor = 0;
    if (takesFactor(type)) {
        if (!IsVariantIntegerLike(secondFieldOrFactor))
            return E_INVALIDARG;
        factor = VariantToWord(secondFieldOrFactor);
    }
    // Stays null for types without a second field, and that null is what createSummaryField then
    // receives. Both holders live until the method returns, so the fields remain held while the
    // summary is created.
    HeldField second;
    if (takesSecondField(type) && !VariantToFieldDefinition(document, secondFieldOrFactor, second.field, second.held))
        return E_INVALIDARG;
    HeldField summarised;
    if (!VariantToFieldDefinition(document, field, summarised.field, summarised.held))
        return E_INVALIDARG;
    // Must come before the percentage branch, whose static_cast relies on this check having found
    // a summary field.
    if (!isSummaryOperationAllowed(type, *summarised.field))
        return SetAutomationErrorFromStringId(IID_ISection, invalidSummaryTypeString);
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    if (!fields)
        return E_POINTER;
    RDSummaryFieldDefinition* summary = nullptr;
    uint32_t status = 0;
    if (type == Percentage) {
        // A percentage of a group's summary in the total of an outer level:
        // the report (0) or a group above the section's.
        const int32_t groupNumber = pair->getLevel();
        // The level must lie strictly outside the section's own. In a group at level 2, factors 0
        // and 1 pass and 2 is refused; at level 0 nothing lies further out, so even 0 is refused.
        if (factor >= groupNumber)
            return E_INVALIDARG;
        // The new field is built from the field and operation inside the given summary, not from
        // the summary itself. The factor travels as the outer level, so the usual factor argument
        // is 0.
        const auto& of = static_cast<const RDSummaryFieldDefinition&>(*summarised.field);
        status = fields->createSummaryField(pair, of.getSummarizedField(), of.getOperation(), nullptr, 0, summary, 0,
            factor, 1);
    } else {
        status = fields->createSummaryField(pair, summarised.field, type, second.field, factor, summary, 0, 0, 0);
    }
    if (status)
        return SetAutomationErrorFromStatus(IID_ISection, status);
    if (!summary)
        return E_OUTOFMEMORY;
    // One object per summary in a section: the second add hands back none.
    if (section->findFieldObject(summary))
        return S_OK;
    RDReportObject* made = nullptr;
    if (HRESULT created = createFieldObject(summary, NewObjectFonts::FieldKind, made); FAILED(created))
        return created;
    // The caller chooses only the position; the size is the one the new object already has.
    return finishAdd(made, left, top, made->getWidth(), made->getHeight(), result);
}

HRESULT RDSectionProxy::XSection::AddSummaryFieldObject(VARIANT field, LMSummaryType summaryType, LONG left, LONG top,
    VARIANT secondSummaryFieldOrFactor, IDispatch** object)
{
    const AutomationLock lock;
    // Once cleared, the pointer stays null on every return before finishAdd. That includes the
    // S_OK for a summary already in the section, so success alone doesn't promise an object.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addSummaryFieldObject(field, summaryType, left, top, secondSummaryFieldOrFactor, object);
}

HRESULT RDSectionProxy::addSpecialVarFieldObject(LMSpecialVarType type, LONG left, LONG top, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    // Both ends are accepted. The test follows reachForAdd, so an unreachable section is reported
    // ahead of a bad type.
    if (type < lmSVTPrintDate || type > lmSVTPageNofM)
        return E_INVALIDARG;
    RDReportDefinition* definition = section->getReportDefinition();
    // A missing definition and a manager of another type both end as null, so one test covers
    // them.
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    RDSpecialVarFieldDefinition* special = nullptr;
    if (const uint32_t status = fields->createSpecialVarField(static_cast<uint32_t>(type), special))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    if (!special)
        return E_OUTOFMEMORY;
    // Unlike the summary add, there is no search for an existing object of this field first.
    RDReportObject* made = nullptr;
    if (HRESULT created = createFieldObject(special, NewObjectFonts::FieldKind, made); FAILED(created))
        return created;
    return finishAdd(made, left, top, made->getWidth(), made->getHeight(), result);
}

HRESULT RDSectionProxy::XSection::AddSpecialVarFieldObject(LMSpecialVarType specialVarType, LONG left, LONG top,
    IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addSpecialVarFieldObject(specialVarType, left, top, object);
}
