/*
 * Runs the subreports of a report against the records of its data source. The pass first runs
 * subreports that do not depend on a record, files the others by the level of their section, and
 * then walks the records, running each list where its level opens or closes. Each run builds a
 * parameter set from the subreport's links and the parent's current record, and uses it to find or
 * create the subreport's data source. With allRecords set, missing results are read; without it,
 * the pass only checks, and clears wantMore at the first result that is not ready. When the
 * records cannot drive the pass, formatting to the last page does.
 */
#include "data/sources/subreports/DSSubreportRunner.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/records/DSDataContext.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

// The default for a context that cannot format: a pass that needs formatting then fails with
// RunFailed unless the context overrides this.
uint32_t DSSubreportRunContext::formatToLastPage(DSDataSource& dataSource)
{
    (void)dataSource;
    return ReportError(Status::NotSupported);
}

// Links and a suppression condition can both give a different outcome on another record, so either
// one sends the object to the record walk instead of a single run.
bool DSSubreportRunner::isRecordDependent(const RDReportObject& object)
{
    if (!object.isSubreportObject())
        return false;
    const auto& subreport = static_cast<const RDSubreportObject&>(object);
    return subreport.hasLinkedFields() || subreport.isConditionallySuppressed();
}

bool DSSubreportRunner::needsFormattingToRun(const RDReportObject& object)
{
    return object.isSubreportObject() && object.assignsPrintTimeVariables();
}

// False when the subreport has no document or its manager is of another class.
// runSubreportForRecord uses the answer to decide whether a missing data source may be created.
bool DSSubreportRunner::hasOwnData(const RDSubreportObject& subreport)
{
    RDReportDocument* document = subreport.getSubreportDocument();
    auto* manager = document ? dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager()) : nullptr;
    return manager && manager->isDataLoaded(false);
}

namespace {

// The types a link joins across: the integers (0 to 5), numbers and
// currencies.
bool isNumericType(int32_t type)
{
    return type >= 0 && type < 8;
}

bool isIntegerType(int32_t type)
{
    return type >= 0 && type < RDFieldDefinitionInterface::NumberType;
}

// A numeric value of type `from` in type `to`: integers keep their value,
// numbers and currencies a hundred times it.
RDPromptingVarFieldDefinition::Value convertedNumber(const RDPromptingVarFieldDefinition::Value& value, int32_t from,
    int32_t to)
{
    // Two integers, a number and a currency, or two equal types of another kind share a
    // representation, so the value passes through as it is.
    if (isIntegerType(from) == isIntegerType(to))
        return value;
    RDPromptingVarFieldDefinition::Value converted = value;
    if (isIntegerType(to)) {
        // Rounds to the nearest whole, halves away from zero: a stored 1250 stands for 12.5 and
        // becomes 13. The other way, integer 12 becomes 1200. The member not used by the target
        // type is zeroed.
        converted.integer = static_cast<int32_t>(std::llround(value.number / 100));
        converted.number = 0;
    } else {
        converted.number = static_cast<double>(value.integer) * 100;
        converted.integer = 0;
    }
    return converted;
}

// The parameter value that a link passes: the main field's value in the
// parent's current record (null when it has none), in the parameter's
// value type. 14596 for types a link cannot join.
uint32_t linkValue(DSDataContext& parent, RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
    RDPromptingVarFieldDefinition::Value& value)
{
    value = RDPromptingVarFieldDefinition::Value{};
    const int32_t from = mainField.getValueType();
    const int32_t to = parameter.getValueType();
    // Equal types join whatever they are; different ones join only when both are numeric. The
    // check comes before the read, so nothing has to be released here.
    if (from != to && !(isNumericType(from) && isNumericType(to)))
        return ReportError(Status::NotSupported);
    DSFieldDataValue* read = nullptr;
    bool owned = false;
    if (const uint32_t status = parent.getFieldValue(&mainField, read, DSDataContext::CurrentRecord, owned))
        return status;
    const void* bytes = nullptr;
    // The status is held back instead of returned at once, so that a value owned by this call is
    // released on failure too. Without bytes, the value stays as it was initialised above.
    const uint32_t status = read ? read->getValuePointer(bytes) : Status::Ok;
    if (!status && bytes)
        value = convertedNumber(FieldValueFromBuffer(static_cast<const uint8_t*>(bytes), from), from, to);
    // Released only after the conversion, which reads through the pointer obtained from this
    // object.
    if (owned)
        read->release();
    return status;
}

// The walk's work lists: one list of objects per level, 0 the report,
// 1 to G the groups, G + 1 the details.
using ObjectLists = std::vector<std::vector<RDReportObject*>>;

// Calls the run of each object in turn; stops at the first failure, or
// when `allRecords` is clear and `wantMore` was cleared.
uint32_t runSubreportList(const std::vector<RDReportObject*>& list, DSSubreportRunContext& context,
    DSDataContext& dataContext, uint16_t& wantMore, bool allRecords, uint16_t number)
{
    for (RDReportObject* object : list) {
        if (const uint32_t status
            = DSSubreportRunner::runSubreportForRecord(*object, context, dataContext, wantMore, allRecords, number))
            return status;
        // Tested after every object, because the next runSubreportForRecord sets wantMore to 1
        // again and would hide that this one was not ready.
        if (!allRecords && !wantMore)
            break;
    }
    return Status::Ok;
}

bool mustStop(bool allRecords, uint16_t wantMore)
{
    return !allRecords && !wantMore;
}

// Files a record-dependent object by the section it lies in: report and
// group headers open their level, footers close it, details are their own
// level. Page sections print no subreports of records and file nothing.
bool fileObject(RDReportObject* object, const RDSection& section, uint16_t groups, ObjectLists& openings,
    ObjectLists& closings)
{
    const RDArea* area = section.getArea();
    if (!area)
        return true;
    const RDAreaCode& code = area->getAreaCode();
    try {
        switch (code.getKind()) {
        case RDAreaPairCode::ReportKind:
            (code.isHeader() ? openings : closings)[0].push_back(object);
            break;
        case RDAreaPairCode::GroupKind:
            // Level 0 is the report, so group index 0 goes to level 1. An index at or beyond the
            // group count has no list of its own, and filing it would land in the details' level
            // or past the end.
            if (code.getGroupIndex() < groups)
                (code.isHeader() ? openings : closings)[code.getGroupIndex() + 1u].push_back(object);
            break;
        case RDAreaPairCode::DetailKind:
            openings[groups + 1u].push_back(object);
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The record walk: a data context over the data source from its first
// record on; on each record the openings of the levels it opens, the
// closings of the levels it closes (down to the deepest group level that
// holds objects) and the details.
uint32_t walkRecords(DSDataSource& dataSource, DSSubreportRunContext& context, const ObjectLists& openings,
    const ObjectLists& closings, int32_t deepestGroupLevel, uint16_t& wantMore, bool allRecords, uint16_t number)
{
    // The details are the last list, level G + 1, and run on every record; the loops over levels
    // below stop at the deepest group level and do not reach them.
    const std::vector<RDReportObject*>& details = openings.back();
    DSDataContext walk(&dataSource);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    if (const uint32_t status = walk.moveToRecord(marks, nullptr, false, false, 0, true))
        return status;
    while (!walk.isAtEnd()) {
        const DSRecordGroupMarks groups = walk.getGroupMarks();
        // The first record opens everything from the report down. Later, a group starting at level
        // 2 also opens the levels inside it: with a deepest level of 3, lists 2 and 3 run. The
        // value -1 skips the loop.
        const int32_t firstOpened = walk.isFirstRecord() ? 0 : groups.groupStart ? groups.groupStartLevel : -1;
        for (int32_t level = firstOpened; level >= 0 && level <= deepestGroupLevel; ++level) {
            if (const uint32_t status = runSubreportList(openings[static_cast<size_t>(level)], context, walk, wantMore,
                    allRecords, number))
                return status;
            if (mustStop(allRecords, wantMore))
                return Status::Ok;
        }
        // Works like the openings but from the last record or a group end. A record that is alone
        // in its group runs both its openings and its closings, and the details come after them.
        const int32_t firstClosed = walk.isLastRecord() ? 0 : groups.groupEnd ? groups.groupEndLevel : -1;
        for (int32_t level = firstClosed; level >= 0 && level <= deepestGroupLevel; ++level) {
            if (const uint32_t status = runSubreportList(closings[static_cast<size_t>(level)], context, walk, wantMore,
                    allRecords, number))
                return status;
            if (mustStop(allRecords, wantMore))
                return Status::Ok;
        }
        if (!details.empty()) {
            if (const uint32_t status = runSubreportList(details, context, walk, wantMore, allRecords, number))
                return status;
            if (mustStop(allRecords, wantMore))
                return Status::Ok;
        }
        // Read only once all lists have run, since the links take their values from the walk's
        // current record.
        if (const uint32_t status = walk.readNextRecord())
            return status;
    }
    return Status::Ok;
}

} // namespace

// A source that does not override this has no subreports to run and reports itself finished.
// DSDrillDownDataSource inherits it, so a window runs none of its own.
uint32_t DSDataSourceBase::runSubreports(DSSubreportRunContext& context, uint16_t& wantMore, bool run, bool allRecords)
{
    (void)context;
    (void)run;
    (void)allRecords;
    wantMore = 1;
    return Status::Ok;
}

uint32_t DSDataSource::runSubreports(DSSubreportRunContext& context, uint16_t& wantMore, bool run, bool allRecords)
{
    // Without run, wantMore is left as the caller set it.
    if (!run)
        return Status::Ok;
    wantMore = 1;
    // Renewed before it is read below, so that the subreport sources run in this pass are given
    // the new number as their parent number. A checking pass keeps the present number.
    if (allRecords)
        (void)renewDataSourceNumber();
    const uint16_t number = getDataSourceNumber();
    RDReportDefinition* definition = getDocument() ? getDocument()->getReportDefinition() : nullptr;
    if (!definition)
        return Status::Ok;
    const auto groups = static_cast<uint16_t>(definition->getNGroups());
    ObjectLists openings;
    ObjectLists closings;
    try {
        // One list for the report, one for each group and one for the details: two groups need
        // four lists, 0 to 3.
        openings.resize(groups + 2u);
        closings.resize(groups + 2u);
    } catch (const std::bad_alloc&) {
        return ReportError(DSSubreportRunner::RunFailed, Status::MemoryFull);
    }

    const RDSectionList& sections = definition->getSections();
    // One object that assigns print-time variables is enough to ask for formatting, so the search
    // ends at the first. It is done before any subreport runs, as the formatting covers the whole
    // report.
    bool formatted = false;
    for (int32_t i = 0; i < sections.getSize() && !formatted; ++i) {
        const RDSection* section = sections.section(i);
        for (int32_t k = 0; section && k < section->getObjectCount(); ++k) {
            const RDReportObject* object = section->getObject(k);
            if (object && DSSubreportRunner::needsFormattingToRun(*object)) {
                formatted = true;
                break;
            }
        }
    }
    // A checking pass does not format here. After a successful formatting the pass still goes on;
    // subreports whose results are ready by then are not read again, only given the parent number.
    if (formatted && allRecords) {
        if (const uint32_t status = DSSubreportRunner::runSubreportsByFormatting(context, *this, wantMore, allRecords))
            return status;
    }

    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        for (int32_t k = 0; section && k < section->getObjectCount(); ++k) {
            RDReportObject* object = section->getObject(k);
            if (!object || !object->isSubreportObject())
                continue;
            if (!DSSubreportRunner::isRecordDependent(*object)) {
                // Run once for the whole pass, with the source's own data context as parent
                // instead of a walk.
                if (const uint32_t status = DSSubreportRunner::runSubreportForRecord(*object, context,
                        getDataContext(), wantMore, allRecords, number))
                    return ReportError(DSSubreportRunner::RunFailed, status);
                if (mustStop(allRecords, wantMore))
                    return Status::Ok;
                continue;
            }
            // When the source has records but none were saved, the walk would have nothing to
            // visit. Formatting then takes over, and its status ends the pass; the lists filed so
            // far are dropped.
            if ((DSSubreportRunner::needsFormattingToRun(*object) && !formatted)
                || (hasRecords(true) && getNumberOfSavedRecords() == 0))
                return DSSubreportRunner::runSubreportsByFormatting(context, *this, wantMore, allRecords);
            if (!fileObject(object, *section, groups, openings, closings))
                return ReportError(DSSubreportRunner::RunFailed, Status::MemoryFull);
        }
    }

    int32_t deepest = -1;
    for (int32_t level = groups + 1; level >= 0 && deepest < 0; --level) {
        if (!openings[static_cast<size_t>(level)].empty() || !closings[static_cast<size_t>(level)].empty())
            deepest = level;
    }
    // Comes before the early return, so the instances are stamped even when no object was filed.
    // The formatting path does its own stamping.
    stampObjectInstances();
    if (deepest < 0)
        return Status::Ok;
    // Searched separately from the details' level. With three groups and objects only in the first
    // group's header and the details, deepest is 4 but this is 1, so the walk skips levels 2 and
    // 3.
    int32_t deepestGroupLevel = -1;
    for (int32_t level = groups; level >= 0 && deepestGroupLevel < 0; --level) {
        if (!openings[static_cast<size_t>(level)].empty() || !closings[static_cast<size_t>(level)].empty())
            deepestGroupLevel = level;
    }
    if (const uint32_t status
        = walkRecords(*this, context, openings, closings, deepestGroupLevel, wantMore, allRecords, number))
        return ReportError(DSSubreportRunner::RunFailed, status);
    return Status::Ok;
}

uint32_t DSSubreportRunner::runSubreportsByFormatting(DSSubreportRunContext& context, DSDataSource& dataSource,
    uint16_t& wantMore, bool allRecords)
{
    // Number and stamps are brought up to date before the completeness test, so they are set on
    // each way out, including when nothing has to be formatted.
    dataSource.propagateDataSourceNumber();
    dataSource.stampObjectInstances();
    if (context.isFormattingComplete(dataSource))
        return Status::Ok;
    // A checking pass must not start any formatting; it reports the work as open by clearing
    // wantMore.
    if (!allRecords) {
        wantMore = 0;
        return Status::Ok;
    }
    if (const uint32_t status = context.formatToLastPage(dataSource))
        return ReportError(RunFailed, status);
    return Status::Ok;
}

uint32_t DSSubreportRunner::runSubreportForRecord(RDReportObject& object, DSSubreportRunContext& context,
    DSDataContext& parent, uint16_t& wantMore, bool allRecords, uint16_t number)
{
    wantMore = 1;
    if (!object.isSubreportObject())
        return Status::Ok;
    auto& subreport = static_cast<RDSubreportObject&>(object);
    // Governs creation only. A source that already exists but is not ready is still read when
    // allRecords is set, even if the subreport has data of its own.
    const bool wanted = allRecords && !hasOwnData(subreport);
    DSDataSource* dataSource = nullptr;
    // Looked up first without creating, so that a checking pass adds no data source to the
    // manager.
    if (const uint32_t status = findSubreportDataSource(subreport, context, parent, dataSource, false))
        return ReportError(SubreportRunFailed, status);
    bool created = false;
    if (!dataSource) {
        // A missing source that is not wanted counts as nothing to do: wantMore stays 1 and the
        // caller goes on to the next object.
        if (!wanted)
            return Status::Ok;
        if (const uint32_t status = findSubreportDataSource(subreport, context, parent, dataSource, true))
            return ReportError(SubreportRunFailed, status);
        if (!dataSource)
            return ReportError(SubreportRunFailed, Status::NotSupported);
        created = true;
    }
    const bool ready = dataSource->hasRecords(true) && dataSource->areResultsValid();
    if (!allRecords && !ready) {
        wantMore = 0;
        return Status::Ok;
    }
    // Results already there are reused: the source is tied to this pass by the parent number, and
    // the context is told with false that no read took place.
    if (ready) {
        dataSource->setParentNumber(number);
        context.subreportRan(subreport, *dataSource, false);
        return Status::Ok;
    }
    // Only a new source needs preparing, and this has to happen before its processing starts.
    if (created) {
        DSEngineDataSourceManager* manager = dataSource->getManager();
        if (!manager)
            return ReportError(SubreportRunFailed, Status::NotSupported);
        if (const uint32_t status = context.prepareDataSource(*manager, *dataSource))
            return ReportError(SubreportRunFailed, status);
    }
    // Cleared before the start so that the test afterwards sees only what this run set. An Ok
    // status alone is not enough: a cancelled run is turned into UserCancelled and is not
    // announced as run.
    dataSource->setAskOnCancel(false);
    if (const uint32_t status = dataSource->startBackgroundProcessing(nullptr, 0, false))
        return ReportError(SubreportRunFailed, status);
    if (dataSource->isCancelled() || dataSource->getAskOnCancel())
        return ReportError(SubreportRunFailed, Status::UserCancelled);
    dataSource->setParentNumber(number);
    context.subreportRan(subreport, *dataSource, true);
    return Status::Ok;
}

uint32_t DSSubreportRunner::findSubreportDataSource(RDSubreportObject& subreport, DSSubreportRunContext& context,
    DSDataContext& parent, DSDataSource*& dataSource, bool create)
{
    dataSource = nullptr;
    RDReportDocument* document = subreport.getSubreportDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    if (!manager)
        return ReportError(Status::NotSupported);
    // Held by this function and freed on every return; the manager is handed a reference for its
    // search or creation.
    std::unique_ptr<DSDataSourceParameters> parameters(new (std::nothrow) DSDataSourceParameters(document, nullptr));
    if (!parameters)
        return ReportError(ParametersFailed, Status::MemoryFull);
    // Returned as it is, since buildSubreportParameters has already reported its failures under
    // ParametersFailed.
    if (const uint32_t status = buildSubreportParameters(context, parent, subreport, *parameters))
        return status;
    if (create) {
        if (const uint32_t status = manager->getOrCreateDataSource(*parameters, dataSource))
            return ReportError(ParametersFailed, status);
    } else {
        dataSource = manager->findReadingDataSource(*parameters);
    }
    // Done for found sources as well as created ones, because a source may already exist when this
    // parent first reaches it.
    if (dataSource && parent.getDataSource())
        parent.getDataSource()->addChildDataSource(dataSource);
    return Status::Ok;
}

uint32_t DSSubreportRunner::buildSubreportParameters(DSSubreportRunContext& context, DSDataContext& parent,
    RDSubreportObject& subreport, DSDataSourceParameters& parameters)
{
    RDReportDocument* document = subreport.getSubreportDocument();
    if (!document)
        return ReportError(ParametersFailed, Status::NotSupported);
    // The copied set comes first so that the links below can replace single values in it; in the
    // reverse order, the copy could undo them.
    if (const DSDataSourceParameters* source = context.getParameterSource(document)) {
        if (const uint32_t status = parameters.copyFrom(*source))
            return ReportError(ParametersFailed, status);
    }
    const RDSubreportPromptingVarLinkObject* links = subreport.getLinkObject();
    if (!links)
        return Status::Ok;
    for (int32_t i = 0; i < links->getLinks().getSize(); ++i) {
        const RDPromptingVarLinkItem* link = links->getLinks().item(i);
        auto* field = link ? dynamic_cast<RDPromptingVarFieldDefinition*>(link->getParameterField()) : nullptr;
        auto* mainField = link ? dynamic_cast<RDFieldDefinition*>(link->getMainField()) : nullptr;
        // A link lacking either field, or with fields of other classes, is skipped, and a value
        // copied from the source for that parameter stays.
        if (!field || !mainField)
            continue;
        RDPromptingVarFieldDefinition::Value value;
        if (const uint32_t status = linkValue(parent, *mainField, *field, value))
            return ReportError(ParametersFailed, status);
        std::unique_ptr<DSPromptingVarValue> given(new (std::nothrow) DSPromptingVarValue(field));
        if (!given)
            return ReportError(ParametersFailed, Status::MemoryFull);
        // A null field value is passed on as a null pointer, so the parameter is still given, but
        // as null.
        if (const uint32_t status = given->addValue(value.isNull ? nullptr : &value))
            return ReportError(ParametersFailed, status);
        given->markHasValue();
        // Removes any value copied or linked earlier under the same number, so that the last link
        // to a parameter decides.
        parameters.removeParameter(field->getNumber());
        if (!parameters.addParameter(given.release()))
            return ReportError(ParametersFailed, Status::MemoryFull);
    }
    return Status::Ok;
}
