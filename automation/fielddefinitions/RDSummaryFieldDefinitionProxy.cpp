/*
 * Lets COM callers read and change one summary, whether it stands in a report area pair, a
 * cross-tab or a chart's value grid. For a percentage the proxy also holds a numerator and a
 * denominator, each under a counted use; they are built when the proxy is made or when a member
 * first needs them, and released when the summary stops being a percentage. Getters go through
 * readSummary and setters through changeSummary, which tells the document only when the body
 * answers S_OK.
 */
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/fielddefinitions/SummaryArguments.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/FieldObjectPercentFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IArea.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeSummaryProxy(RDSummaryFieldDefinition* field)
{
    auto* proxy = new (std::nothrow) RDSummaryFieldDefinitionProxy(field);
    // A failed build is tried again, and reported, by the members that
    // need it.
    if (proxy)
        (void)proxy->buildPercentageSummaries();
    return proxy;
}

// A null field is a valid answer: the result is S_OK and the output is not written, so the caller
// must have cleared it beforehand.
HRESULT summaryDispatch(RDFieldDefinition* field, IDispatch** out)
{
    return field ? field->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : S_OK;
}

// The pointer is cleared before the use is released, so code that the release leads back into this
// proxy finds null and cannot release the same use twice. It is a template because the numerator
// and the denominator have different pointer types.
template <class Field> void releaseSummaryUse(Field*& summary)
{
    if (Field* held = summary) {
        summary = nullptr;
        held->releaseUse();
    }
}

bool isSummaryOfGrid(const RDSummaryFieldDefinition& summary)
{
    return summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation
        || summary.getLocationKind() == RDSummaryFieldDefinition::ValueGridLocation;
}

// The direction a grid percentage's levels are read along; a chart's
// grid has one kind of level.
uint32_t gridPercentageDirectionOf(const RDSummaryFieldDefinition& summary)
{
    return summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation
        ? summary.getCrossTabPercentageDirection()
        : RDSummaryGrid::RowDirection;
}

} // namespace

RDSummaryFieldDefinitionProxy::RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

RDSummaryFieldDefinitionProxy::~RDSummaryFieldDefinitionProxy()
{
    // Once the model is gone the two held pointers are not followed, as their fields belong to the
    // same report and may have gone with it.
    if (getFieldDefinition())
        releasePercentageSummaries();
}

void RDSummaryFieldDefinitionProxy::install()
{
    static const bool installed = [] {
        (void)RDSummaryFieldDefinition::setProxyMaker(&makeSummaryProxy);
        return true;
    }();
    (void)installed;
}

void* RDSummaryFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISummaryFieldDefinition || iid == IID_IDispatch)
        return static_cast<ISummaryFieldDefinition*>(&m_xSummaryFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

bool RDSummaryFieldDefinitionProxy::isPercentage(const RDSummaryFieldDefinition& summary)
{
    // There are two marks for a percentage: the flag, used for area pairs and chart grids, and a
    // non-zero direction, used for cross-tabs. Code that ends a percentage has to clear both, or
    // this test keeps answering true.
    return summary.isPercentageSummary() || summary.getCrossTabPercentageDirection() != 0;
}

RDAreaPair* RDSummaryFieldDefinitionProxy::baseAreaPair(const RDSummaryFieldDefinition& summary, int32_t level)
{
    const RDFieldManager* fields = summary.getFieldManager();
    const RDReportDefinition* definition = fields ? fields->getReportDefinition() : nullptr;
    if (!definition)
        return nullptr;
    // Level 0 or less is the whole report, and group levels count from 1 while the area pairs
    // count from 0. With three groups, level 2 gives getGroupAreaPair(1) and level 4 gives null.
    if (level < 1)
        return definition->getReportAreaPair();
    return level <= definition->getNGroups() ? definition->getGroupAreaPair(level - 1) : nullptr;
}

void RDSummaryFieldDefinitionProxy::releasePercentageSummaries()
{
    releaseSummaryUse(m_numerator);
    releaseSummaryUse(m_denominator);
}

void RDSummaryFieldDefinitionProxy::replaceDenominator(RDFieldDefinition* field)
{
    if (field == m_denominator)
        return;
    // The new field gets its use before the old one loses its own, so nothing the two share drops
    // to zero uses in between. A null field simply leaves the percentage without a denominator.
    if (field)
        field->addUse();
    releaseSummaryUse(m_denominator);
    m_denominator = field;
}

RDSummaryGrid* RDSummaryFieldDefinitionProxy::gridOf(RDSummaryFieldDefinition& summary)
{
    if (RDSummaryGrid* grid = summary.getGrid())
        return grid;
    // A cross-tab read from a file shows its summaries without having
    // claimed them.
    const RDFieldManager* fields = summary.getFieldManager();
    const RDReportDefinition* report = fields ? fields->getReportDefinition() : nullptr;
    // Only a cross-tab is searched for; a chart summary whose grid is not set gets null, as does a
    // summary outside any report.
    if (!report || summary.getLocationKind() != RDSummaryFieldDefinition::CrossTabLocation)
        return nullptr;
    for (int32_t i = 0; i < report->getCrossTabObjectCount(); ++i) {
        auto* object = dynamic_cast<RDCrossTabObject*>(report->getCrossTabObjectAt(i));
        RDCrossTabDefinition* crossTab = object ? object->getCrossTabDefinition() : nullptr;
        for (int16_t s = 0; crossTab && s < crossTab->getSummaryCount(); ++s) {
            if (crossTab->getSummaryField(s) == &summary) {
                // The lookup has a side effect: the cross-tab that shows this summary claims it
                // here. Summaries are matched by address, not by name.
                crossTab->claimSummary(summary);
                return crossTab;
            }
        }
    }
    return nullptr;
}

int32_t RDSummaryFieldDefinitionProxy::gridBaseLevel(RDSummaryFieldDefinition& summary,
    const RDFieldDefinition* field)
{
    // Three kinds of answer: 0 for no field, meaning the grand total, a level from 1 upwards, and
    // -1 when there is no grid or it does not group on the field. In a grid grouped by Country and
    // then City, City gives 2 and Product gives -1.
    if (!field)
        return 0;
    const RDSummaryGrid* grid = gridOf(summary);
    if (!grid)
        return -1;
    const uint32_t direction = gridPercentageDirectionOf(summary);
    // The formula form is compared as well as the address, so another field object that stands for
    // the same field still matches.
    const CString wanted = field->getFormulaForm();
    for (int32_t level = 1; level <= grid->countBaseLevels(direction); ++level) {
        const RDFieldDefinition* grouped = grid->getBaseLevelField(direction, level);
        if (grouped && (grouped == field || grouped->getFormulaForm() == wanted))
            return level;
    }
    return -1;
}

uint32_t RDSummaryFieldDefinitionProxy::buildReportPercentage(RDSummaryFieldDefinition& summary)
{
    RDFieldManager* fields = summary.getFieldManager();
    if (!fields || !summary.getAreaPair())
        return ReportError(Status::NotSupported);
    RDAreaPair* base = baseAreaPair(summary, summary.getPercentageGroupNumber());
    if (!base)
        return ReportError(Status::NotSupported);
    RDSummaryFieldDefinition* numerator = nullptr;
    RDSummaryFieldDefinition* denominator = nullptr;
    // Two summaries are made of the same field with the same operation, differing only in their
    // area pair. For a sum in the second group with percentage group number 0, the numerator is
    // the sum for that group and the denominator the sum for the report; with number 1 the
    // denominator is the first group's sum.
    for (const auto& [pair, made] : {std::pair{summary.getAreaPair(), &numerator}, std::pair{base, &denominator}}) {
        if (const uint32_t status = fields->createSummaryField(pair, summary.getSummarizedField(),
                summary.getOperation(), nullptr, 0, *made, 0, -1, 0))
            return status;
    }
    // The members are set only after both fields exist, so a failure above leaves neither of them
    // set. Each member has a use of its own, which keeps the count right even if both point to one
    // field.
    numerator->addUse();
    denominator->addUse();
    m_numerator = numerator;
    m_denominator = denominator;
    return Status::Ok;
}

uint32_t RDSummaryFieldDefinitionProxy::buildGridPercentage(RDSummaryFieldDefinition& summary)
{
    RDSummaryGrid* grid = gridOf(summary);
    if (!grid)
        return ReportError(Status::NotSupported);
    const int32_t level = summary.getPercentageGroupNumber();
    RDFieldDefinition* base = nullptr;
    // Level 0 leaves the base null, which stands for the grand total and is no error.
    if (level >= 1) {
        base = grid->getBaseLevelField(gridPercentageDirectionOf(summary), level);
        // A grid that lost the level no longer has a total to divide by.
        if (!base)
            return ReportError(Status::NotSupported);
    }
    RDSummaryFieldDefinition* numerator = nullptr;
    if (const uint32_t status =
            grid->createGridSummary(summary.getSummarizedField(), summary.getOperation(), numerator))
        return status;
    // A grid may report success and still give no field; that is treated as a failure, since the
    // use is added through the pointer next.
    if (!numerator)
        return ReportError(Status::NotSupported);
    numerator->addUse();
    m_numerator = numerator;
    // In a grid the denominator is the field grouped on at the base level, not a summary as in a
    // report percentage.
    replaceDenominator(base);
    return Status::Ok;
}

uint32_t RDSummaryFieldDefinitionProxy::buildPercentageSummaries()
{
    // The old pair is released before anything else, so repeated builds do not pile up uses, and a
    // summary that is no longer a percentage ends with both members null.
    releasePercentageSummaries();
    auto* summary = static_cast<RDSummaryFieldDefinition*>(getFieldDefinition());
    if (!summary || !isPercentage(*summary))
        return Status::Ok;
    // The location decides who makes the parts: the field manager for an area pair, the grid
    // itself for a cross-tab or a chart. Any other location has no way to build a percentage.
    if (summary->getLocationKind() == RDSummaryFieldDefinition::AreaPairLocation)
        return buildReportPercentage(*summary);
    if (isSummaryOfGrid(*summary))
        return buildGridPercentage(*summary);
    return ReportError(Status::NotSupported);
}

uint32_t RDSummaryFieldDefinitionProxy::refreshPercentFormats(RDSummaryFieldDefinition& summary, bool percentage)
{
    if (summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation) {
        RDSummaryGrid* grid = gridOf(summary);
        // Without a grid there is nothing to reformat, which counts as success.
        return grid ? grid->refreshSummaryFormats(summary, percentage) : Status::Ok;
    }
    const RDFieldManager* fields = summary.getFieldManager();
    const RDReportDefinition* report = fields ? fields->getReportDefinition() : nullptr;
    if (!report)
        return Status::Ok;
    const RDSectionList& sections = report->getSections();
    // The same summary may be shown by several field objects in different sections, so the walk
    // goes on after a match. The first failing reset ends it, and objects handled before that keep
    // their new format.
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        for (int32_t i = 0; section && i < section->getObjectCount(); ++i) {
            auto* shown = dynamic_cast<RDFieldObject*>(section->getObject(i));
            if (shown && shown->getField() == &summary)
                if (const uint32_t status = ResetPercentFieldFormat(*shown, percentage))
                    return status;
        }
    }
    return Status::Ok;
}

// Builds only what is missing and may be called before each use of the held fields. A report
// percentage needs both parts, while one in a grid is complete with its numerator alone, so a null
// denominator there does not cause a rebuild on every call.
HRESULT RDSummaryFieldDefinitionProxy::ensurePercentageSummaries(const RDSummaryFieldDefinition& summary)
{
    // A grid percentage of the grand total has no denominator.
    if (!isPercentage(summary) || (m_numerator && (m_denominator || isSummaryOfGrid(summary))))
        return S_OK;
    if (const uint32_t status = buildPercentageSummaries())
        return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
    return S_OK;
}

// Only summaries make this proxy, so the model is always one.
template <class Body> HRESULT RDSummaryFieldDefinitionProxy::readSummary(Body body) const
{
    return readMember([&](RDFieldDefinition& field) { return body(static_cast<RDSummaryFieldDefinition&>(field)); });
}

// S_FALSE from the body: nothing changed, nobody is told.
template <class Body> HRESULT RDSummaryFieldDefinitionProxy::changeSummary(Body body)
{
    const HRESULT result = changeMember([&](RDFieldDefinition& field) {
        const HRESULT changed = body(static_cast<RDSummaryFieldDefinition&>(field));
        // The comparison is with S_OK exactly, not with SUCCEEDED, because S_FALSE is a success
        // code too and would otherwise mark an unchanged report as modified.
        if (changed == S_OK) {
            if (RDReportDocument* document = getReportDocument()) {
                document->fireChange(nullptr, HintSummaryChanged, nullptr);
                document->setModified(TRUE, FALSE);
            }
        }
        return changed;
    });
    // S_FALSE is only a signal between the body and this method; callers outside get S_OK for a
    // change that was not needed.
    return result == S_FALSE ? S_OK : result;
}

HRESULT RDSummaryFieldDefinitionProxy::getArea(IArea** area, bool header) const
{
    if (!area)
        return E_POINTER;
    *area = nullptr;
    return readSummary([&](RDSummaryFieldDefinition& summary) {
        // A summary in a grid belongs to no report area, so the answer is S_OK with a null area.
        // An area pair that lacks the requested area is answered the same way.
        const RDAreaPair* pair = summary.getLocationKind() == RDSummaryFieldDefinition::AreaPairLocation
            ? summary.getAreaPair()
            : nullptr;
        RDArea* found = pair ? (header ? pair->getHeaderArea() : pair->getFooterArea()) : nullptr;
        return found ? found->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(area)) : S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::getSummarizedField(IDispatch** field, bool secondary)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return readSummary([&](RDSummaryFieldDefinition& summary) {
        // A plain summary answers with the fields it stores. A percentage answers with the
        // numerator, or with the denominator as its secondary field.
        if (!isPercentage(summary))
            return summaryDispatch(secondary ? summary.getSecondField() : summary.getSummarizedField(), field);
        // Reading can create fields: if the build failed when the proxy was made, it is tried
        // again here and its error reaches the caller.
        if (const HRESULT result = ensurePercentageSummaries(summary); FAILED(result))
            return result;
        // The denominator can still be null, for a grid percentage of the grand total; the caller
        // then gets S_OK and a null object.
        return summaryDispatch(secondary ? m_denominator : m_numerator, field);
    });
}

HRESULT RDSummaryFieldDefinitionProxy::setSummarizedField(VARIANT value)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        const FieldArgument field(getReportDocument(), value);
        if (!field)
            return E_INVALIDARG;
        const bool percentage = isPercentage(summary);
        // Handing back the numerator that the getter gave out changes nothing, so the document is
        // not touched.
        if (percentage && field.get() == m_numerator)
            return S_FALSE;
        // A percentage accepts only another summary and a plain summary only a field that is not
        // one. The cast to the summary base class further down relies on this test.
        if (field.get()->isSummaryField() != percentage)
            return E_INVALIDARG;
        if (!percentage) {
            summary.setSummarizedField(field.get());
        } else {
            // The numerator is dereferenced below, so it has to exist first.
            if (const HRESULT result = ensurePercentageSummaries(summary); FAILED(result))
                return result;
            const auto& given = static_cast<const RDSummaryFieldDefinitionBase&>(*field.get());
            // The given summary is not kept; its field and operation are taken over by both the
            // percentage and the held numerator. A percentage of the sum of Sales that is given an
            // average of Cost becomes a percentage of the average of Cost. The denominator is not
            // touched.
            summary.setSummarizedField(given.getSummarizedField());
            summary.setSummaryOperation(given.getOperation(), false);
            m_numerator->setSummarizedField(summary.getSummarizedField());
            m_numerator->setSummaryOperation(summary.getOperation(), false);
        }
        // The value type is worked out last, when the field and the operation are both in place.
        if (const uint32_t status = summary.refreshValueType())
            return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::setSecondarySummarizedField(VARIANT value)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        // VT_NULL is the caller's way to say no field. It has to be noted separately, because a
        // FieldArgument that is not valid is otherwise refused.
        const bool none = value.vt == VT_NULL;
        const FieldArgument field(getReportDocument(), value);
        // A report percentage is of a summary; a grid's or a chart's of a
        // field its grid groups on.
        const bool ofSummary = summary.isPercentageSummary() && !isSummaryOfGrid(summary);
        if (!none && (!field || field.get()->isSummaryField() != ofSummary))
            return E_INVALIDARG;
        if (!isPercentage(summary)) {
            summary.setSecondSummarizedField(none ? nullptr : field.get());
            return S_OK;
        }
        if (isSummaryOfGrid(summary)) {
            // A field the grid does not group on would name a base the
            // percentages are not taken of.
            const int32_t level = gridBaseLevel(summary, none ? nullptr : field.get());
            if (level < 0)
                return E_INVALIDARG;
            // The level is stored in the summary as well as the field in the proxy, so that a
            // later buildGridPercentage finds the same base again.
            summary.setPercentageGroupNumber(level);
            replaceDenominator(none ? nullptr : field.get());
            return S_OK;
        }
        auto* given = none ? nullptr : static_cast<RDSummaryFieldDefinition*>(field.get());
        // Without a summary the base falls back to the report, which every
        // summary's level is above.
        summary.setPercentageGroupNumber(given ? given->getGroupNumber() : 0);
        // The given summary itself becomes the denominator and nothing new is made. One with group
        // number 1 sets the base level to 1, which baseAreaPair later resolves to the first group.
        replaceDenominator(given);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::putSummaryType(LMSummaryType type)
{
    return changeSummary([&](RDSummaryFieldDefinition& summary) {
        // The unsigned cast lets one comparison reject both ends of the range: -1 becomes
        // 4294967295 and fails just like a value above PercentageSummaryType.
        const auto requested = static_cast<uint32_t>(type);
        if (requested > static_cast<uint32_t>(PercentageSummaryType))
            return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, InvalidSummaryTypeStatus);
        const auto operation = static_cast<int32_t>(requested);
        const bool percentage = isPercentage(summary);
        const bool toPercentage = operation == PercentageSummaryType;
        // Without a summarized field there is nothing to test the type against, so a type in range
        // is then answered with success and no change.
        RDFieldDefinition* summarized = summary.getSummarizedField();
        // Compared with the type the summary answers: a percentage of a sum
        // given the sum stops being a percentage.
        if (operation == (percentage ? PercentageSummaryType : summary.getOperation()) || !summarized)
            return S_FALSE;
        // Becoming a percentage takes a numeric field; for the other operations the rules shared
        // with other callers decide.
        const bool fits = toPercentage ? summarized->isNumericField() : summaryOperationFitsField(operation, *summarized);
        if (!fits)
            return SetAutomationErrorFromStringId(IID_ISummaryFieldDefinition, CannotConvertSummaryTypeStatus);
        // This is true for a cross-tab only. A chart's value grid also holds its summaries in a
        // grid, but is marked as a percentage by the flag, like an area pair.
        const bool inGrid = summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation;
        if (toPercentage) {
            if (inGrid)
                summary.setCrossTabPercentageDirection(RDSummaryGrid::RowDirection);
            else
                summary.setPercentageFlag(1);
            // The mark has to be set before the build, which does nothing for a summary that
            // isPercentage does not recognise.
            if (const uint32_t status = buildPercentageSummaries()) {
                // A percentage that cannot be built is not taken.
                summary.setCrossTabPercentageDirection(0);
                // Clearing both marks restores the earlier state, because a summary that was a
                // percentage already has returned before this point.
                summary.setPercentageFlag(0);
                return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
            }
            if (const uint32_t status = refreshPercentFormats(summary, true))
                return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
            return S_OK;
        }
        if (percentage) {
            // The marks go first, then the held fields, then the formats, and the code below still
            // sets the operation. A percentage of a sum given the average loses its marks and
            // parts here and becomes a plain average; given the sum, it takes the same path and
            // ends as a plain sum.
            summary.setPercentageFlag(0);
            summary.setCrossTabPercentageDirection(0);
            releasePercentageSummaries();
            if (const uint32_t status = refreshPercentFormats(summary, false))
                return SetAutomationErrorFromStatus(IID_ISummaryFieldDefinition, status);
        }
        // The second argument is false only for a chart's value grid.
        summary.setSummaryOperation(operation,
            summary.getLocationKind() != RDSummaryFieldDefinition::ValueGridLocation);
        return S_OK;
    });
}

// ---- ISummaryFieldDefinition ----

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmSummaryField, kind);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, CurrentRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummaryType(LMSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMSummaryType>(0);
    // A percentage hides its operation here: a percentage of a sum answers PercentageSummaryType,
    // and the sum is found through the numerator that get_SummarizedField returns.
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *type = static_cast<LMSummaryType>(isPercentage(summary) ? PercentageSummaryType : summary.getOperation());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, PreviousRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISummaryFieldDefinition, NextRecord);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_HeaderArea(IArea** area)
{
    return outer()->getArea(area, true);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_FooterArea(IArea** area)
{
    return outer()->getArea(area, false);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummarizedField(IDispatch** field)
{
    return outer()->getSummarizedField(field, false);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::SetSummarizedField(VARIANT field)
{
    return outer()->setSummarizedField(field);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SecondarySummarizedField(IDispatch** field)
{
    return outer()->getSummarizedField(field, true);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::SetSecondarySummarizedField(VARIANT field)
{
    return outer()->setSecondarySummarizedField(field);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_SummaryOperationParameter(LONG* parameter)
{
    if (!parameter)
        return E_POINTER;
    *parameter = 0;
    // The cast keeps the low 16 bits, so the answer lies between 0 and 65535; a stored -1 would
    // read as 65535.
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *parameter = static_cast<uint16_t>(summary.getOperationParameter());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_SummaryOperationParameter(LONG parameter)
{
    return outer()->changeSummary([&](RDSummaryFieldDefinition& summary) {
        // A refused value returns before the setter, so nothing is stored and the document hears
        // nothing. A value equal to the current one is not filtered out and still marks the
        // document as modified.
        if (!IsSummaryOperationParameter(parameter))
            return E_INVALIDARG;
        summary.setOperationParameter(parameter);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_SummaryType(LMSummaryType type)
{
    return outer()->putSummaryType(type);
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_ForCrossTab(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    // Only a cross-tab answers true; a summary in a chart's value grid answers false although it
    // is in a grid as well.
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *value = summary.getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::get_HierarchicalSummaryType(
    LMHierarchicalSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMHierarchicalSummaryType>(0);
    return outer()->readSummary([&](RDSummaryFieldDefinition& summary) {
        *type = static_cast<LMHierarchicalSummaryType>(summary.getHierarchicalSummaryType());
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::XSummaryFieldDefinition::put_HierarchicalSummaryType(
    LMHierarchicalSummaryType type)
{
    return outer()->changeSummary([&](RDSummaryFieldDefinition& summary) {
        // The value is checked as a signed number before it is stored as an unsigned one, so a
        // value outside the enumeration does not reach the summary.
        if (!IsHierarchicalSummaryType(static_cast<int32_t>(type)))
            return E_INVALIDARG;
        summary.setHierarchicalSummaryType(static_cast<uint32_t>(type));
        return S_OK;
    });
}
