#include "automation/database/DatabaseAutomation.h"

#include "automation/database/DBDatabaseDefinitionProxy.h"
#include "automation/database/RDDatabaseFieldDefinitionProxy.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabase.h"

void InstallDatabaseAutomation()
{
    (void)DBDataInterfaceProxyOwner::setProxyMaker(DBDatabaseDefinitionProxy::make);
    (void)RDDatabaseFieldDefinition::setProxyMaker(RDDatabaseFieldDefinitionProxy::make);
}

DBDataInterface* DataInterfaceOfDatabase(IDatabase* database)
{
    CSDualObject* dual = CSDualObject::fromInterface(database);
    if (!dual || !dual->IsKindOf(RUNTIME_CLASS(DBDatabaseDefinitionProxy)))
        return nullptr;
    return static_cast<DBDatabaseDefinitionProxy*>(dual)->getDataInterface();
}

HRESULT HandOutParentDatabase(IDatabase* held, IDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = nullptr;
    if (!DataInterfaceOfDatabase(held))
        return E_POINTER;
    return held->QueryInterface(IID_IDatabase, reinterpret_cast<void**>(database));
}

HRESULT CheckDocumentAllowsChanges(RDReportDocument* document)
{
    // The edit-mode word, 4 while the report prints, stops a change.
    if (!document || !document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    return S_OK;
}

void MarkModifiedAndNotify(RDReportDocument* document, int32_t hint)
{
    document->setModified(TRUE, FALSE);
    document->fireChange(nullptr, hint, nullptr);
}

void NotifyAndMarkModified(RDReportDocument* document, int32_t hint)
{
    document->fireChange(nullptr, hint, nullptr);
    document->setModified(TRUE, FALSE);
}

const VARIANT& DereferencedVariant(const VARIANT& value)
{
    if (value.vt == (VT_VARIANT | VT_BYREF) && value.pvarVal)
        return *value.pvarVal;
    return value;
}

bool IsMissingArgument(const VARIANT& value)
{
    const VARIANT& given = DereferencedVariant(value);
    return given.vt == VT_EMPTY || given.vt == VT_ERROR;
}

bool ReadOptionalString(const VARIANT& value, CString& text)
{
    text.Empty();
    const VARIANT& given = DereferencedVariant(value);
    if (!IsVariantStringLike(given, true))
        return false;
    if (!IsMissingArgument(given))
        text = VariantToCString(given);
    return true;
}

bool ReadOptionalInteger(const VARIANT& value, LONG fallback, LONG& number)
{
    number = fallback;
    const VARIANT& given = DereferencedVariant(value);
    if (!IsVariantIntegerLike(given, true))
        return false;
    if (!IsMissingArgument(given))
        number = VariantToLong(given);
    return true;
}
