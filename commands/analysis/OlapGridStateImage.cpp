/*
 * Turns an OLAP grid's conditions, parameters and an optional middle part into two byte images and
 * rebuilds live objects from them. Both public writers end in one private template, which differs
 * only in what it puts in the middle. Reading has to keep a strict order: conditions first, then
 * their field ties from the second image, then the binding to the cube's dimensions, and only then
 * the middle part and the parameters. m_fromGrid decides how the middle part is understood, since
 * the bytes themselves hold just a flag.
 */
#include "commands/analysis/OlapGridStateImage.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <memory>
#include <new>
#include <utility>

namespace {

// References are zero-based indexes: with 3 conditions, 0 to 2 pass and 3 is refused. An option
// record without references passes even when the list is empty.
uint32_t checkReferences(const OlapGridOptionRecord& options, const RDOlapGridQualifyDimConditionList& conditions)
{
    for (uint16_t reference : options.conditionReferences)
        if (reference >= conditions.getSize())
            return ReportError(Status::NotSupported);
    return 0;
}

// The order and widths here must match loadOptions, as the archive holds bare values without tags.
// The number of references precedes them so that the reader knows where the parameters begin.
uint32_t storeOptions(CSArchive& archive, const OlapGridOptionRecord& options)
{
    uint32_t status = archive.writeWordSafe(options.placement);
    status = status ? status : archive.writeLongSafe(static_cast<int32_t>(options.rowSpacing));
    status = status ? status : archive.writeLongSafe(static_cast<int32_t>(options.labelGap));
    status = status ? status : archive.writeWordSafe(options.extraOption);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(options.conditionReferences.size()));
    for (size_t i = 0; status == 0 && i < options.conditionReferences.size(); ++i)
        status = archive.writeWordSafe(options.conditionReferences[i]);
    return status;
}

uint32_t loadOptions(CSArchive& archive, OlapGridOptionRecord& options)
{
    int32_t rowSpacing = 0;
    int32_t labelGap = 0;
    uint16_t count = 0;
    uint32_t status = archive.readWordSafe(options.placement);
    status = status ? status : archive.readLongSafe(rowSpacing);
    status = status ? status : archive.readLongSafe(labelGap);
    status = status ? status : archive.readWordSafe(options.extraOption);
    status = status ? status : archive.readWordSafe(count);
    // The archive carries signed 32-bit values, and the casts on both sides keep the bits:
    // 4294967295 is written as -1 and comes back as 4294967295. After a failed read these may be
    // 0, but read() then drops the whole record.
    options.rowSpacing = static_cast<uint32_t>(rowSpacing);
    options.labelGap = static_cast<uint32_t>(labelGap);
    options.conditionReferences.clear();
    for (uint16_t i = 0; status == 0 && i < count; ++i) {
        uint16_t reference = 0;
        status = archive.readWordSafe(reference);
        // The exception must not travel through the archive callback, so it becomes a status,
        // which also ends the loop.
        try {
            options.conditionReferences.push_back(reference);
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
    }
    return status;
}

// The dimension's first member made current and named in the condition; a
// condition tied to fields keeps them instead of the name (they give its
// member).
uint32_t makeFirstMemberCurrent(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension)
{
    // Copied up front because setting the default member names it in the condition, while a tied
    // condition has to end up with its fields.
    RDUseFieldDefinitionList fields;
    if (!fields.copyFrom(condition.getMemberFields()))
        return ReportError(Status::MemoryFull);
    const bool failed = RDOlapGridQualifyDimConditionList::setDefaultMember(condition, dimension) != 0;
    // The fields go back before the failure is reported, so the tie outlasts a dimension that
    // could not give its default member. An untied condition has an empty copy and skips this.
    if (fields.getSize() > 0 && !condition.setMemberFields(fields))
        return ReportError(Status::MemoryFull);
    return failed ? ReportError(OlapStatus::MetaDataFailed) : 0;
}

// The member the condition names becomes its member, else the dimension's
// default, which the condition then names; a condition tied to fields takes
// the dimension's current member (the default when there is none yet).
// 31779 when none is there.
uint32_t resolveConditionMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension)
{
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMember> member;
    const bool tied = condition.getMemberFields().getSize() > 0;
    // Any failure along this chain, from fetching the collection to a name the dimension does not
    // know, falls through to the default member and is not reported.
    if (!tied && !condition.getMemberName().IsEmpty() && SUCCEEDED(dimension->getMembers(members.out())) && members
        && SUCCEEDED(members->getMember(condition.getMemberName().GetString(), member.out())) && member) {
        condition.setMemberObject(member.get());
        return 0;
    }
    // An untied condition gets here when its name is empty or not found, and it always goes to the
    // default. A tied one asks for the current member first and takes the default only when there
    // is none.
    if (!tied || FAILED(dimension->getCurrentMember(member.out())) || !member) {
        if (uint32_t status = makeFirstMemberCurrent(condition, dimension))
            return status;
        // The default was made current on the dimension, not returned, so it is fetched from
        // there.
        if (FAILED(dimension->getCurrentMember(member.out())) || !member)
            return ReportError(OlapStatus::MetaDataFailed);
    }
    condition.setMemberObject(member.get());
    return 0;
}

// Each condition meets its dimension on the view's slicer axis and its
// member there; one the axis lacks stays unbound, as a pasted grid's does.
uint32_t bindConditions(IUnknown* view, RDOlapGridQualifyDimConditionList& conditions)
{
    // Without a view the conditions stay unbound and reading still succeeds, so an image written
    // with a null cube object can be read.
    if (!view || conditions.getSize() == 0)
        return 0;
    ComPtr<IOlapDimensionList> slicer;
    if (uint32_t status = olapaxes::axisDimensions(view, olapaxes::FilterAxis, slicer, OlapStatus::MetaDataFailed))
        return status;
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        ComPtr<IOlapDimension> found;
        // A nonzero answer means the search itself failed. A dimension that is merely absent gives
        // 0 with `found` null and is passed over below.
        if (FindOlapDimensionInList(condition->getDimensionPreferredName(), slicer.get(), found))
            return ReportError(OlapStatus::MetaDataFailed);
        if (!found)
            continue;
        condition->setServerDimension(found.get());
        if (uint32_t status = resolveConditionMember(*condition, found.get()))
            return status;
    }
    return 0;
}

// Per condition in order, the member fields it is tied to: a count and each
// field's identity.
uint32_t storeTies(CSArchive& archive, const RDOlapGridQualifyDimConditionList& conditions,
    const RDFieldManagerInterface* manager)
{
    // The number of conditions is not written: loadTies goes by the list it is given. With 2
    // conditions, the first tied to 1 field and the second to none, the image is 1, the field's
    // identity, 0.
    uint32_t status = 0;
    for (int32_t i = 0; status == 0 && i < conditions.getSize(); ++i) {
        const RDDependencyUseFieldDefinitionList& fields = conditions.condition(i)->getMemberFields();
        status = archive.writeWordSafe(static_cast<uint16_t>(fields.getSize()));
        for (int32_t f = 0; status == 0 && f < fields.getSize(); ++f)
            status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, fields.field(f), archive);
    }
    return status;
}

uint32_t loadTies(CSArchive& archive, RDOlapGridQualifyDimConditionList& conditions,
    const RDFieldManagerInterface* manager)
{
    // Relies on the list holding exactly the conditions that were written, in the same order; an
    // extra or missing one would shift every count behind it.
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        if (count == 0)
            continue;
        RDUseFieldDefinitionList fields;
        for (uint16_t f = 0; f < count; ++f) {
            RDFieldDefinitionInterface* field = nullptr;
            if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive))
                return status;
            // A field the manager cannot give is NotSupported, a field that cannot be added is
            // MemoryFull; the null test comes first, so asFieldDefinition is not called on null.
            if (!field || !fields.add(field->asFieldDefinition()))
                return ReportError(field ? Status::MemoryFull : Status::NotSupported);
        }
        if (!conditions.condition(i)->setMemberFields(fields))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t loadHeading(CSArchive& archive, RDOlapGridSectionHeadingObject& heading)
{
    const CRuntimeClass* kind = nullptr;
    UINT schema = 0;
    if (uint32_t status = archive.readClassSafe(kind, schema))
        return status;
    // The class is checked before the heading reads anything, so another kind of object is refused
    // with the heading unchanged.
    if (kind != RUNTIME_CLASS(RDOlapGridSectionHeadingObject))
        return ReportError(Status::BadVersion);
    return heading.loadLegacyForPaste(archive, nullptr, heading.getGrid() ? heading.getGrid()->getSection() : nullptr);
}

} // namespace

uint32_t OlapGridOptionRecord::toHeadingLayout(const RDOlapGridQualifyDimConditionList& conditions,
    RDOlapSectHeadLayout& layout) const
{
    // Must come before the layout is touched: a bad reference then leaves it as it was, and the
    // index used in the loop below is known to be in range.
    if (uint32_t status = checkReferences(*this, conditions))
        return status;
    layout.placement = placement;
    layout.rowSpacing = rowSpacing;
    layout.labelGap = labelGap;
    layout.extraOption = extraOption;
    layout.dimensions.removeAll();
    for (uint16_t reference : conditionReferences) {
        // A condition without a dimension is skipped, so the layout can show fewer dimensions than
        // there are references.
        RDFieldDefinitionInterface* dimension = conditions.condition(reference)->getDimension();
        if (dimension && layout.dimensions.add(dimension->asFieldDefinition()) != 1)
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// `middle` runs only when `hasMiddle` is true. The callers' lambdas rely on that, as they use
// `options` or `heading` without testing for null. Changing the order of the parts here means
// changing read() as well.
template <class Middle>
uint32_t OlapGridStateImage::write(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
    const RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager, bool hasMiddle,
    Middle middle)
{
    // The images kept change only when both are written.
    AnalysisStateImage bytes;
    AnalysisStateImage ties;
    uint32_t status = bytes.write([&](CSArchive& archive) {
        uint32_t written = archive.writeWordSafe(static_cast<uint16_t>(conditions.getSize()));
        for (int32_t i = 0; written == 0 && i < conditions.getSize(); ++i)
            written = conditions.condition(i)->storeLegacy(archive, manager);
        if (written == 0)
            written = archive.writeWordSafe(static_cast<uint16_t>(hasMiddle ? 1 : 0));
        if (written == 0 && hasMiddle)
            written = middle(archive);
        if (written == 0)
            written = archive.writeWordSafe(static_cast<uint16_t>(parameters.getSize()));
        for (int32_t i = 0; written == 0 && i < parameters.getSize(); ++i)
            written = parameters.parameter(i)->storeCopy(archive, manager);
        return written;
    });
    if (status == 0)
        status = ties.write([&](CSArchive& archive) { return storeTies(archive, conditions, manager); });
    if (status)
        return status;
    // Reached after both archives have succeeded, so the conditions and their ties are replaced as
    // a pair and stay in step.
    m_bytes = std::move(bytes);
    m_ties = std::move(ties);
    m_cubeObject = ComPtr<IUnknown>(cubeObject);
    return 0;
}

uint32_t OlapGridStateImage::writeFromArguments(IUnknown* cubeObject,
    const RDOlapGridQualifyDimConditionList& conditions, const RDOlapGridRowColumnParameterList& parameters,
    const OlapGridOptionRecord* options, const RDFieldManagerInterface* manager)
{
    // Checked before any member changes, so a record with a bad reference leaves the image as it
    // was.
    if (options) {
        if (uint32_t status = checkReferences(*options, conditions))
            return status;
    }
    // Tells read() to expect an option record in the middle; writeFromGrid sets the opposite for a
    // heading.
    m_fromGrid = false;
    return write(cubeObject, conditions, parameters, manager, options != nullptr,
        [options](CSArchive& archive) { return storeOptions(archive, *options); });
}

uint32_t OlapGridStateImage::writeFromGrid(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
    const RDOlapGridRowColumnParameterList& parameters, RDOlapGridSectionHeadingObject* heading,
    const RDFieldManagerInterface* manager)
{
    m_fromGrid = true;
    return write(cubeObject, conditions, parameters, manager, heading != nullptr,
        [heading](CSArchive& archive) { return heading->storeLegacy(archive); });
}

uint32_t OlapGridStateImage::read(RDOlapGridQualifyDimConditionList& conditions,
    RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager,
    std::optional<OlapGridOptionRecord>* options, RDOlapGridSectionHeadingObject* heading) const
{
    // An image that was never written has no counts to read, so this is refused instead of giving
    // two empty lists.
    if (m_bytes.isEmpty())
        return ReportError(Status::NotSupported);
    return m_bytes.read([&](CSArchive& archive) {
        uint16_t count = 0;
        uint32_t status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == 0 && i < count; ++i) {
            // The pointer owns the condition until the list has taken it; releasing earlier would
            // leak it when loading or adding fails. After a failure the list keeps the conditions
            // added so far, and the caller still owns them.
            std::unique_ptr<RDOlapGridQualifyDimCondition> condition(new (std::nothrow) RDOlapGridQualifyDimCondition);
            status = condition ? condition->loadLegacy(archive, manager) : ReportError(Status::MemoryFull);
            if (status == 0 && !conditions.add(condition.get()))
                status = ReportError(Status::MemoryFull);
            if (status == 0)
                condition.release();
        }
        // The ties first: a tied condition keeps its fields when it is bound.
        if (status == 0)
            status = m_ties.read([&](CSArchive& ties) { return loadTies(ties, conditions, manager); });
        // Uses the cube object kept when the image was written, not one from the grid being
        // restored.
        if (status == 0)
            status = bindConditions(m_cubeObject.get(), conditions);
        uint16_t flag = 0;
        if (status == 0)
            status = archive.readWordSafe(flag);
        // Kept apart from `status` because reading can end early without an error: a grid image
        // with a flag of 1 and no `heading` given returns 0 with the parameter list untouched.
        bool readParameters = status == 0;
        if (readParameters && m_fromGrid) {
            if (heading && flag != 1)
                status = ReportError(Status::NotSupported);
            else if (heading)
                status = loadHeading(archive, *heading);
            // A heading nobody takes cannot be passed over.
            readParameters = status == 0 && (heading || flag == 0);
        } else if (readParameters && flag == 1) {
            // The record is read even when the caller wants no options, because the archive has to
            // move past it to reach the parameters. It is handed over only once it is complete.
            OlapGridOptionRecord read;
            status = loadOptions(archive, read);
            if (status == 0 && options)
                *options = std::move(read);
            readParameters = status == 0;
        }
        // `count` is reused here, the conditions being done. For an image from arguments with a
        // flag of 0, neither branch above runs and the parameters follow the flag directly.
        if (readParameters)
            status = archive.readWordSafe(count);
        for (uint16_t i = 0; readParameters && status == 0 && i < count; ++i) {
            std::unique_ptr<RDOlapGridRowColumnParameter> parameter(new (std::nothrow) RDOlapGridRowColumnParameter);
            status = parameter ? parameter->loadCopy(archive, manager) : ReportError(Status::MemoryFull);
            if (status == 0 && !parameters.add(parameter.get()))
                status = ReportError(Status::MemoryFull);
            if (status == 0)
                parameter.release();
        }
        return status;
    });
}
