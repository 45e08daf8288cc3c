/*
 * Answers the linking control's requests by passing them to the data interface, the option groups,
 * the host's buttons or the host's help. The host puts the targets in after creating the objects.
 * They are held as plain pointers and window handles that are neither counted nor released here,
 * so they must stay valid for as long as the control can call.
 */
#include "designer/database/VLHostCallbacks.h"

#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDDatabaseColumn.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/Windows.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"

HRESULT VLLMFieldBrowser::browseField(BSTR table, BSTR field)
{
    // A missing link in this chain makes the following ones null, so the one test of owner below
    // covers a missing data interface, definition or field manager, a null table name and an
    // unknown alias.
    RDReportDefinition* definition = m_data ? m_data->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    const DBDatabaseTable* owner = manager && table ? m_data->findTableByAlias(CString(table)) : nullptr;
    DBDatabaseField column;
    if (!owner || !field || owner->getField(CString(field), column) != Status::Ok)
        return S_FALSE;
    // A field the report does not use yet is browsed through a definition
    // made for the browse alone, so the report gains no field.
    RDDatabaseColumn described;
    described.tableAlias = owner->getAlias();
    described.name = column.getName();
    described.valueType = column.getValueType();
    described.length = static_cast<uint32_t>(column.getLength());
    RDDatabaseFieldDefinition temporary(manager, described);
    // The report's own definition is preferred when it has one. Otherwise the request points at
    // temporary, which lives only until this method returns.
    RDDatabaseFieldDefinition* known = manager->findDatabaseField(described.tableAlias, described.name);
    FieldValueBrowseRequest request;
    request.owner = m_host;
    request.definition = definition;
    request.field = known ? known : &temporary;
    (void)BrowseFieldValuesFor(request);
    // The browse's own result is dropped, so S_OK says only that the field was found and the
    // browser was called.
    return S_OK;
}

HRESULT VLLMDataInterface::openConnections()
{
    if (!m_data)
        return S_FALSE;
    uint16_t prompted = 0;
    (void)m_data->openDatabaseConnections(false, prompted, false, false);
    return S_OK;
}

// The answer is yes as soon as a data interface is set; no connection is tried. With S_FALSE the
// caller's variable is left unwritten.
HRESULT VLLMDataInterface::canOpenConnections(VARIANT_BOOL* canOpen)
{
    if (!canOpen)
        return E_POINTER;
    if (!m_data)
        return S_FALSE;
    *canOpen = VARIANT_TRUE;
    return S_OK;
}

HRESULT VLLMTovrinOptions::setFolder(BSTR path)
{
    // COM lets a null BSTR stand for an empty string, so null is stored as an empty folder.
    GetOptionGroups().setLastDataDirectory(CString(path ? path : u""));
    return S_OK;
}

HRESULT VLLMTovrinOptions::getFolder(BSTR* path)
{
    if (!path)
        return E_POINTER;
    // The text is returned as a newly allocated BSTR, which the caller must free, as usual for COM
    // out values.
    const CString folder = GetOptionGroups().getLastDataDirectory();
    *path = SysAllocStringLen(folder.GetString(), static_cast<UINT>(folder.GetLength()));
    return S_OK;
}

void VLLMEnabler::setButtons(HWND deleteLink, HWND linkOptions, HWND clearLinks, HWND orderLinks, HWND byName,
    HWND byKey, HWND link)
{
    m_deleteLink = deleteLink;
    m_linkOptions = linkOptions;
    m_clearLinks = clearLinks;
    m_orderLinks = orderLinks;
    m_byName = byName;
    m_byKey = byKey;
    m_link = link;
}

// VARIANT_TRUE is -1, so the flag is compared with VARIANT_FALSE instead of being handed on as a
// BOOL; any nonzero value enables the button.
HRESULT VLLMEnabler::enable(HWND button, VARIANT_BOOL on)
{
    if (!button)
        return S_FALSE;
    ::EnableWindow(button, on != VARIANT_FALSE);
    return S_OK;
}

HRESULT VLLMEnabler::enableDeleteLink(VARIANT_BOOL on)
{
    return enable(m_deleteLink, on);
}

HRESULT VLLMEnabler::enableLinkOptions(VARIANT_BOOL on)
{
    return enable(m_linkOptions, on);
}

HRESULT VLLMEnabler::enableClearLinks(VARIANT_BOOL on)
{
    return enable(m_clearLinks, on);
}

HRESULT VLLMEnabler::enableOrderLinks(VARIANT_BOOL on)
{
    return enable(m_orderLinks, on);
}

// One request covers both method radios and the Link button. A missing button is skipped and the
// answer stays S_OK, unlike in the single-button calls.
HRESULT VLLMEnabler::enableAutoLink(VARIANT_BOOL on)
{
    for (HWND button : {m_byName, m_byKey, m_link})
        (void)enable(button, on);
    return S_OK;
}

// Topic 5 goes out as 0x20005. The message is sent, not posted, so this returns only after the
// host has handled it. Without an owner nothing is sent and the answer is still S_OK.
HRESULT VLLMHelp::showHelp(LONG topic)
{
    if (m_owner)
        ::SendMessageW(m_owner, WM_COMMANDHELP, 0, static_cast<LPARAM>(topic + TopicBase));
    return S_OK;
}
