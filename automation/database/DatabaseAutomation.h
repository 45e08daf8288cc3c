#pragma once
// What the automation objects of a report's database share: the install of
// the data interface's proxy maker, the way from a held IDatabase back to
// the data interface, the refusal of changes while the report prints, the
// notification after a change, and the readers of optional arguments.
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBDataInterface;
class RDReportDocument;
struct IDatabase;

// Makes every report's data interface hand out a DBDatabaseDefinitionProxy
// as its IDatabase, and every database field definition an
// RDDatabaseFieldDefinitionProxy. Called by the module's start-up and by every program
// that links the automation objects without the module.
void InstallDatabaseAutomation();

// The data interface behind the IDatabase of a database proxy; null when
// the proxy is orphaned or the interface is not one of ours.
DBDataInterface* DataInterfaceOfDatabase(IDatabase* database);
// The Parent of a per-request object that holds the database: `held` with
// a reference in `database` (null first); E_POINTER for an orphaned proxy.
HRESULT HandOutParentDatabase(IDatabase* held, IDatabase** database);

// E_ACCESSDENIED while the report prints (bit 0 of the document's edit-mode
// word is clear), else S_OK. A document of no report allows nothing.
HRESULT CheckDocumentAllowsChanges(RDReportDocument* document);
// The document marked modified and its listeners given `hint` (no record).
void MarkModifiedAndNotify(RDReportDocument* document, int32_t hint);
void NotifyAndMarkModified(RDReportDocument* document, int32_t hint);

// The variant a VT_VARIANT by reference points to, else the variant itself.
const VARIANT& DereferencedVariant(const VARIANT& value);
// VT_EMPTY or VT_ERROR: an optional argument the host left out.
bool IsMissingArgument(const VARIANT& value);
// The text of an optional string argument: empty when missing. False (the
// argument of another type) for DISP_E_TYPEMISMATCH.
bool ReadOptionalString(const VARIANT& value, CString& text);
// The value of an optional 16- or 32-bit integer argument (`fallback` when
// missing); false for another type.
bool ReadOptionalInteger(const VARIANT& value, LONG fallback, LONG& number);

// The change hints of the database objects.
constexpr int32_t HintTableAliasChanged = 1008;
constexpr int32_t HintDatabaseChanged = 1009;
constexpr int32_t HintDataSourceChanged = 1043;
