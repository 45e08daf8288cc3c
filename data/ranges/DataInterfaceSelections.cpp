/*
 * Answers the field-range trees' questions about a report's data interface and builds the query
 * engine's selection objects for them. A selection comes from newSelection; engineField supplies
 * the column that setComparison puts into it together with operator and values, newRange makes a
 * value for such a comparison, and addChild nests one selection in another. The engine session is
 * fetched once, in the factory's constructor, and newSelection and newRange refuse to work without
 * it. Engine failures pass through GetErrorInfoText, which turns them into a status.
 */
#include "data/ranges/DataInterfaceSelections.h"

#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/EngineFieldForDefinition.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// What the data interface answers for a capability its driver lists not.
constexpr uint32_t UnnamedCapability = 31840;

// The selection interface of an object made by newSelection.
ComPtr<IQESelection> selectionOf(IDispatch* object)
{
    return ComPtr<IQESelection>::query(object, IID_IQESelection);
}

} // namespace

uint32_t DataInterfaceCapabilities::getServerCapability(int32_t number, uint16_t& flag)
{
    // A driver that does not name a capability does not have it.
    const uint32_t status = m_data.getServerCapability(number, flag, false, nullptr);
    if (status == UnnamedCapability) {
        // The failed question is answered with Ok here, so the error it left must not stay behind
        // as the current one.
        ClearCurrentError();
        flag = 0;
        return Status::Ok;
    }
    return status;
}

DataInterfaceSelectionFactory::DataInterfaceSelectionFactory(DBDataInterface& data) : m_data(data)
{
    // No status is taken here: newSelection and newRange test m_engine and report NotSupported
    // while it is empty.
    m_data.getEngineSession(m_engine);
}

DataInterfaceSelectionFactory::~DataInterfaceSelectionFactory() = default;

uint32_t DataInterfaceSelectionFactory::newSelection(int32_t type, IDispatch*& selection)
{
    selection = nullptr;
    if (!m_engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQESelection> made;
    HRESULT result = m_engine->newSelection(made.out());
    // A success without an object becomes a failure, so that setType is not called through a null
    // pointer.
    if (SUCCEEDED(result) && !made)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = made->setType(type);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    selection = made.handOut();
    return Status::Ok;
}

uint32_t DataInterfaceSelectionFactory::addChild(IDispatch* parent, IDispatch* child)
{
    const ComPtr<IQESelection> selection = selectionOf(parent);
    if (!selection)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(selection->addChild(child));
}

uint32_t DataInterfaceSelectionFactory::engineField(RDFieldDefinitionInterface* field, IDispatch*& engineField,
    int32_t& engineType)
{
    engineField = nullptr;
    engineType = 0;
    if (!field || !field->asFieldDefinition())
        return ReportError(Status::NotSupported);
    DBDatabaseField column(&m_data);
    if (const uint32_t status = MakeEngineFieldForDefinition(m_data, *field->asFieldDefinition(), column))
        return status;
    if (!column.get())
        return ReportError(Status::NotSupported);
    // Wrapped without the data interface, the column gives its own type, not the one the report
    // converts date-times to.
    engineType = DBDatabaseField(nullptr, column.get()).getValueType();
    engineField = column.get();
    // The caller gets a reference of its own, because `column` goes away on return.
    engineField->AddRef();
    return Status::Ok;
}

uint32_t DataInterfaceSelectionFactory::setComparison(IDispatch* selection, IDispatch* field, int32_t engineOperator,
    const VARIANT& values)
{
    const ComPtr<IQESelection> term = selectionOf(selection);
    if (!term)
        return ReportError(Status::NotSupported);
    // The first failing step skips the later ones, so the error reported is that step's; the
    // selection may then be partly filled.
    HRESULT result = term->setField(field);
    if (SUCCEEDED(result))
        result = term->setOperator(engineOperator);
    if (SUCCEEDED(result))
        result = term->setValues(values);
    return GetErrorInfoText(result);
}

uint32_t DataInterfaceSelectionFactory::newRange(const VARIANT& start, const VARIANT& end, bool startIncluded,
    bool endIncluded, VARIANT& range)
{
    // Initialised, not cleared: the caller must pass a VARIANT that owns nothing. It stays empty
    // on every failure.
    VariantInit(&range);
    if (!m_engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEParameterRange> made;
    HRESULT result = m_engine->newRange(made.out());
    if (SUCCEEDED(result) && !made)
        result = E_UNEXPECTED;
    // An empty end is left unset, which leaves that side open: start 5 with an empty end is a
    // range from 5 upwards.
    if (SUCCEEDED(result) && start.vt != VT_EMPTY)
        result = made->setLowerBound(start);
    if (SUCCEEDED(result) && end.vt != VT_EMPTY)
        result = made->setUpperBound(end);
    if (SUCCEEDED(result))
        result = made->setLowerIncluded(startIncluded ? VARIANT_TRUE : VARIANT_FALSE);
    if (SUCCEEDED(result))
        result = made->setUpperIncluded(endIncluded ? VARIANT_TRUE : VARIANT_FALSE);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    range.vt = VT_DISPATCH;
    range.pdispVal = made.handOut();
    return Status::Ok;
}

uint32_t DataInterfaceCapabilities::tablesPreventSorting(bool& prevent)
{
    prevent = false;
    return m_data.areTablesNotLinked(prevent);
}
