/*
 * Carries out the set-up's requests on a DBDatabaseQuery, turning each interface field into its
 * RDFieldDefinition first. A field without a definition is refused with NotSupported where it is
 * needed. Links come from the data interface, and top-N descriptors are kept in m_topN instead of
 * going to the query.
 */
#include "data/query/DatabaseQueryDefinition.h"

#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/query/DBDatabaseQuery.h"
#include "engines/queryengine/IQELink.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// Null both for a null field and for one that has no definition, so callers test once.
const RDFieldDefinition* definitionOf(RDFieldDefinitionInterface* field)
{
    return field ? field->asFieldDefinition() : nullptr;
}

} // namespace

// A query that is already prepared is used as it stands, with the columns it holds.
uint32_t DatabaseQueryDefinition::start()
{
    return m_query.isPrepared() ? Status::Ok : m_query.prepare(true);
}

uint32_t DatabaseQueryDefinition::addResultField(RDFieldDefinitionInterface* field)
{
    const RDFieldDefinition* definition = definitionOf(field);
    if (!definition)
        return ReportError(Status::NotSupported);
    // Handled before the check for returned columns, which concerns plain fields only. The summary
    // must be over a database field; one over a formula, say, is refused.
    if (definition->isSummaryField()) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition);
        const RDFieldDefinition* summarized = summary ? summary->getSummarizedField() : nullptr;
        if (!summarized || !summarized->isDatabaseField())
            return ReportError(Status::NotSupported);
        return m_query.addResultSummary(*summarized, summary->getOperation());
    }
    // The reading may have asked for its columns before: each is read once.
    if (m_query.returnsField(*definition))
        return Status::Ok;
    return m_query.addResultField(*definition);
}

uint32_t DatabaseQueryDefinition::addSortField(RDFieldDefinitionInterface* field, bool ascending)
{
    // The query's flag runs the other way: ascending true is passed as false.
    const RDFieldDefinition* definition = definitionOf(field);
    return definition ? m_query.addSortField(*definition, !ascending) : ReportError(Status::NotSupported);
}

uint32_t DatabaseQueryDefinition::addGroupField(RDFieldDefinitionInterface* field)
{
    const RDFieldDefinition* definition = definitionOf(field);
    return definition ? m_query.addGroupField(*definition) : ReportError(Status::NotSupported);
}

uint32_t DatabaseQueryDefinition::setCondition(IDispatch* condition)
{
    // The caller releases its reference right after this call, so a query that keeps the term
    // needs its own.
    return m_query.addRestriction(condition);
}

uint32_t DatabaseQueryDefinition::addTablesAndLinks()
{
    // The tables follow from the fields; the links join them in the order
    // the engine is to take them.
    std::vector<ComPtr<IQELink>> links;
    if (const uint32_t status = m_data.getOrderedLinks(links))
        return status;
    // A failure stops here with the earlier links already added.
    for (const ComPtr<IQELink>& link : links)
        if (const uint32_t status = m_query.addLink(DBDatabaseLink(&m_data, link.get())))
            return status;
    return Status::Ok;
}

uint32_t DatabaseQueryDefinition::addSummarisedField(RDFieldDefinitionInterface*)
{
    // The summaries asked for as result fields are what the database
    // computes; the other fields of a group are read as its group values.
    return Status::Ok;
}

uint32_t DatabaseQueryDefinition::setDistinct(bool distinct)
{
    return m_query.setDistinct(distinct);
}

uint32_t DatabaseQueryDefinition::addGroupTopN(const GroupTopN& descriptor)
{
    // The interface answers by status, so running out of memory must not leave as an exception; a
    // failed push_back leaves m_topN unchanged.
    try {
        m_topN.push_back(descriptor);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
