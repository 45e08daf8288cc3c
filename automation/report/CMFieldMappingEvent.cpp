/*
 * Turns a field-mapping question from the database layer into an event of the report and the
 * sinks' answer back into the question. askFieldMapping decides whether the report is asked or the
 * next host in the chain. askReport then makes the objects, packs them into two arrays, fires the
 * event and copies the indexes back. The object lists keep their own references throughout,
 * because the indexes are read after the arrays are gone.
 */
#include "automation/report/CMFieldMappingEvent.h"

#include "automation/report/CMFieldMappingData.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"

#include <mutex>
#include <new>
#include <tuple>
#include <vector>

namespace {

using MappingObjects = std::vector<ComPtr<IFieldMappingData>>;

// One object per field, each with a reference of `objects`; false when
// memory runs out.
template <typename Entry, typename Describe>
bool makeMappingObjects(RDReportDocument* document, const std::vector<Entry>& entries, Describe describe,
    MappingObjects& objects)
{
    for (const Entry& entry : entries) {
        // `describe` must return type, table name and field name in this order; two of the three
        // are texts, so a swap would still compile.
        const auto [valueType, tableName, fieldName] = describe(entry);
        auto* made = new (std::nothrow)
            CMFieldMappingData(document, valueType, tableName, fieldName, CMFieldMappingData::NotMapped);
        if (!made)
            return false;
        // The reference taken here is adopted by the ComPtr below, not added to, so the list's
        // release balances it exactly.
        made->addRefAndLock();
        objects.push_back(ComPtr<IFieldMappingData>::adopt(made->getFieldMappingData()));
    }
    return true;
}

// A VARIANT holding a SAFEARRAY of the objects' IDispatch; VT_EMPTY when
// the array cannot be made.
VARIANT dispatchArray(const MappingObjects& objects)
{
    VARIANT array;
    VariantInit(&array);
    SAFEARRAY* made = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(objects.size()));
    if (!made)
        return array;
    // The elements keep the order of `objects`, so a position in the array is also the position in
    // the list.
    for (size_t index = 0; index < objects.size(); ++index) {
        const LONG at = static_cast<LONG>(index);
        // SafeArrayPutElement takes its own reference on the object, and SafeArrayDestroy releases
        // those already stored when a later one fails.
        if (FAILED(SafeArrayPutElement(made, &at, static_cast<IDispatch*>(objects[index].get())))) {
            SafeArrayDestroy(made);
            return array;
        }
    }
    // The type is set only once the array is full; until then the VARIANT stays VT_EMPTY, which
    // askReport takes as failure.
    array.vt = VT_ARRAY | VT_DISPATCH;
    array.parray = made;
    return array;
}

} // namespace

void CMFieldMappingEvent::install()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        // The installed host is read while this one is made, before it is replaced. In the other
        // order m_next would point to this host and a forwarded question would never end.
        static CMFieldMappingEvent host(&GetFieldMappingHost());
        (void)SetFieldMappingHost(&host);
    });
}

DBFieldMappingAnswer CMFieldMappingEvent::askFieldMapping(DBFieldMappingQuestion& question)
{
    RDReportDocument* document = question.document;
    // The document is tested for null before the tests that read through it.
    if (question.mappingType != DBEventFieldMapping || !document || !document->getReportDefinition()
        || document->getEventConnPt().getConnectionCount() == 0)
        return m_next->askFieldMapping(question);
    return askReport(question);
}

void CMFieldMappingEvent::fieldsMapped(const DBFieldMappingOutcome& outcome)
{
    m_next->fieldsMapped(outcome);
}

DBFieldMappingAnswer CMFieldMappingEvent::askReport(DBFieldMappingQuestion& question)
{
    MappingObjects reportFields;
    MappingObjects databaseFields;
    // Copying names and growing the lists can throw, which the plain false of makeMappingObjects
    // does not cover.
    try {
        const bool made = makeMappingObjects(question.document, question.fields,
                              [&](const DBMappingEntry& entry) {
                                  return std::tuple(entry.valueType, question.tableAlias, entry.name);
                              },
                              reportFields)
            && makeMappingObjects(question.document, question.columns,
                [&](const DBMappingColumn& column) {
                    return std::tuple(column.valueType, question.columnsTableAlias, column.name);
                },
                databaseFields);
        // Without memory for the question nobody can answer it.
        if (!made)
            return DBFieldMappingAnswer::Automatic;
    } catch (const std::bad_alloc&) {
        return DBFieldMappingAnswer::Automatic;
    }
    VARIANT reportArray = dispatchArray(reportFields);
    VARIANT databaseArray = dispatchArray(databaseFields);
    // One array may have been made while the other failed. Clearing both frees the one and does
    // nothing to the empty one.
    if (reportArray.vt == VT_EMPTY || databaseArray.vt == VT_EMPTY) {
        VariantClear(&reportArray);
        VariantClear(&databaseArray);
        return DBFieldMappingAnswer::Automatic;
    }
    uint16_t useDefault = 0;
    question.document->fireFieldMappingEvent(reportArray, databaseArray, useDefault);
    // This drops the arrays' references only; the objects live on in the two lists.
    VariantClear(&reportArray);
    VariantClear(&databaseArray);
    if (useDefault)
        return DBFieldMappingAnswer::Automatic;
    // The sinks set the indexes on the objects; one that put another array
    // in the argument changed nothing of theirs.
    for (size_t index = 0; index < reportFields.size(); ++index) {
        short chosen = CMFieldMappingData::NotMapped;
        // The getter writes 0 before it finds that the report has no definition, and 0 is an index
        // like any other, so a failure must be turned back into -1.
        if (FAILED(reportFields[index]->get_MappingToFieldIndex(&chosen)))
            chosen = CMFieldMappingData::NotMapped;
        // reportFields was filled in the order of question.fields, so equal positions belong
        // together: an index of 2 on the first object becomes fields[0].mappedTo = 2.
        question.fields[index].mappedTo = chosen;
    }
    return DBFieldMappingAnswer::Chosen;
}
