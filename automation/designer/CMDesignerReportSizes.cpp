// The designer report interface's default sizes, view options, text search
// and fonts. None of these members changes the report through a command,
// marks the document modified or empties the history.
#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/DesignerTextSearch.h"
#include "foundation/dialogs/DialogFontSettings.h"
#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/FieldObjectDefaultSize.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/fonts/FontFamilyLists.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSDualObject.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IReportObject.h"

#include <new>
#include <string>

namespace {

constexpr LONG DefaultObjectWidth = 1440;
constexpr LONG DefaultObjectHeight = 200;
constexpr LONG CrossTabWidth = 1440;
constexpr LONG CrossTabHeight = 200;
constexpr LONG SubreportWidth = 8640;
constexpr LONG SubreportHeight = 720;
// A picture or OLE object whose item gives no extent.
constexpr LONG UnmeasuredItemSide = 360;
// A text object is as wide as this many average characters.
constexpr LONG TextObjectCharacters = 21;
// "All Image Files|…" and "Failed to create object. …".
constexpr UINT PictureFilterString = 16968;
constexpr UINT ObjectCreationFailedString = 61839;

// The internal value type and the sample length in bytes of an unbound
// field type; the lengths of strings count characters as this system's
// lengths do, two bytes each.
struct UnboundFieldSample {
    LONG unboundFieldType;
    int32_t valueType;
    uint32_t length;
};
constexpr UnboundFieldSample unboundFieldSamples[] = {
    {7, RDFieldDefinitionInterface::NumberType, 8},
    {8, RDFieldDefinitionInterface::CurrencyType, 8},
    {9, RDFieldDefinitionInterface::BooleanType, 2},
    {10, RDFieldDefinitionInterface::DateType, 4},
    {11, RDFieldDefinitionInterface::TimeType, 4},
    {12, RDFieldDefinitionInterface::StringType, 2 * 11},
    {16, RDFieldDefinitionInterface::DateTimeType, 8},
};

// The report object behind an automation object of this library; none for
// a null pointer, a foreign object or an orphan.
RDReportObject* reportObjectOf(IUnknown* object)
{
    auto* proxy = dynamic_cast<CSProxy*>(CSDualObject::fromInterface(object));
    return proxy ? dynamic_cast<RDReportObject*>(proxy->getModelObject()) : nullptr;
}

// An object of `definition`'s report, or none.
RDReportObject* ownReportObject(IUnknown* object, RDReportDefinition& definition)
{
    RDReportObject* found = reportObjectOf(object);
    const RDSection* section = found ? found->getSection() : nullptr;
    return section && section->getReportDefinition() == &definition ? found : nullptr;
}

// HIMETRIC to twips, coordinate by coordinate.
LONG twipsFromHiMetric(LONG value)
{
    return MulDiv(value, 567, 1000);
}

// The item's extent in twips, or the unmeasured size.
SIZE itemSizeInTwips(CSOleItem& item)
{
    SIZE extent{0, 0};
    if (!item.getExtent(extent))
        return SIZE{UnmeasuredItemSide, UnmeasuredItemSide};
    return SIZE{twipsFromHiMetric(extent.cx), twipsFromHiMetric(extent.cy)};
}

// A font list of the main report's printer into `out`.
template <typename List>
HRESULT listPrinterFonts(RDReportDocument& document, List list)
{
    RDReportDefinition* mainDefinition = document.getTopLevelReportDocument()->getReportDefinition();
    Printer* printer = mainDefinition ? mainDefinition->getPrinter() : nullptr;
    CDC dc;
    if (!printer || !printer->createIC(dc))
        return E_FAIL;
    try {
        FontEnumerationContext lister(dc.GetSafeHdc());
        list(lister);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace

// ---- default sizes ----

HRESULT CMDesignerReport::XDesignerReport::getFieldDefaultSize(IFieldDefinition* pFieldDefinition, LONG* pWidth,
    LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight)
        return E_POINTER;
    RDFieldDefinition* field = FieldDefinitionFromInterface(pFieldDefinition);
    if (!field || field->getFieldManagerInterface() != definition->getFieldManager())
        return E_INVALIDARG;
    *pWidth = DefaultObjectWidth;
    *pHeight = DefaultObjectHeight;
    FieldObjectDefaultSize measured;
    if (GetFieldObjectDefaultSize(outer()->getDocument(), *field, false, measured)) {
        if (measured.size.cx != 0)
            *pWidth = measured.size.cx;
        if (measured.size.cy != 0)
            *pHeight = measured.size.cy;
    }
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getTextObjectDefaultSize(LONG* pWidth, LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight)
        return E_POINTER;
    *pWidth = DefaultObjectWidth;
    *pHeight = DefaultObjectHeight;
    if (LogicalFont* font = GetNewObjectFont(definition->getFontManager(), NewObjectOptions::TextKind)) {
        *pWidth = TextObjectCharacters * font->getAverageCharWidth();
        *pHeight = font->getHeight();
    }
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getSpecialVarDefaultSize(LMSpecialVarType specialVarType, LONG* pWidth,
    LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    // A kind the field manager does not know would be made as a field.
    if (specialVarType < 0 || static_cast<uint32_t>(specialVarType) >= RDFieldManager::SpecialKindCount)
        return E_INVALIDARG;
    if (!fields)
        return E_POINTER;
    RDSpecialVarFieldDefinition* field = nullptr;
    if (const uint32_t status = fields->getSpecialField(static_cast<uint32_t>(specialVarType), field))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    IFieldDefinition* proxy = nullptr;
    if (FAILED(field->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(&proxy))) || !proxy)
        return E_NOINTERFACE;
    const HRESULT result = getFieldDefaultSize(proxy, pWidth, pHeight);
    proxy->Release();
    return result;
}

HRESULT CMDesignerReport::XDesignerReport::getUnboundFieldDefaultSize(LMFieldValueType unboundFieldType,
    LONG* pWidth, LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight)
        return E_POINTER;
    for (const UnboundFieldSample& sample : unboundFieldSamples) {
        if (sample.unboundFieldType != static_cast<LONG>(unboundFieldType))
            continue;
        SIZE size{0, 0};
        if (MeasureFieldSample(outer()->getDocument(), sample.valueType, sample.length, size)) {
            *pWidth = size.cx;
            *pHeight = size.cy;
        }
        break;
    }
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getCrossTabDefaultSize(LONG* pWidth, LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight)
        return E_POINTER;
    *pWidth = CrossTabWidth;
    *pHeight = CrossTabHeight;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getSubreportDefaultSize(LONG* pWidth, LONG* pHeight)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight)
        return E_POINTER;
    *pWidth = SubreportWidth;
    *pHeight = SubreportHeight;
    return S_OK;
}

// ---- pictures and OLE objects waiting to be inserted ----

HRESULT CMDesignerReport::pendItem(CSOleItem* item, LONG* pWidth, LONG* pHeight)
{
    RDReportDefinition* definition = getDocument().getReportDefinition();
    definition->setPendingOleItem(item);
    const SIZE size = itemSizeInTwips(*item);
    *pWidth = size.cx;
    *pHeight = size.cy;
    // Let the messages the dialog left behind run before the host goes on.
    getDocument().pumpMessages();
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getPictureSize(LONG hWnd, LONG* pWidth, LONG* pHeight,
    VARIANT_BOOL* pCancel)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight || !pCancel)
        return E_POINTER;
    *pCancel = 0;
    RDReportDocument& document = outer()->getDocument();
    CString filter;
    (void)filter.LoadString(PictureFilterString);
    CString path;
    RDDesignerHostInterface* host = document.getDesignerHost();
    const auto owner = reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
    if (!host || host->choosePictureFile(owner, filter, path) != IDOK) {
        *pCancel = 1;
        return S_OK;
    }
    auto* item = new (std::nothrow) RDOleItem(&document);
    if (!item)
        return E_OUTOFMEMORY;
    if (const uint32_t status = item->createFromPictureFile(path)) {
        delete item;
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    }
    return outer()->pendItem(item, pWidth, pHeight);
}

HRESULT CMDesignerReport::XDesignerReport::cancelInsertOleObject()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    definition->setPendingOleItem(nullptr);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getOleSize(LONG* pWidth, LONG* pHeight, VARIANT_BOOL* pCancel)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pWidth || !pHeight || !pCancel)
        return E_POINTER;
    *pCancel = 0;
    RDReportDocument& document = outer()->getDocument();
    RDDesignerHostInterface* host = document.getDesignerHost();
    auto* item = new (std::nothrow) RDOleItem(&document);
    if (!item)
        return E_OUTOFMEMORY;
    const int answer = host ? host->runInsertObjectDialog(*item) : IDCANCEL;
    if (answer == IDOK)
        return outer()->pendItem(item, pWidth, pHeight);
    delete item;
    *pCancel = 1;
    if (answer == IDABORT) {
        CString text;
        (void)text.LoadString(ObjectCreationFailedString);
        (void)MessageBoxW(nullptr, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    return S_OK;
}

// ---- view options ----

HRESULT CMDesignerReport::XDesignerReport::getReportViewOptions(VARIANT_BOOL* pShowRuler, VARIANT_BOOL* pShowGrid,
    VARIANT_BOOL* pSnapToGrid, LONG* pGridSize, VARIANT_BOOL* pShowFieldView, VARIANT_BOOL* pShowHiddenSection,
    VARIANT_BOOL* pShowFieldsAlphabetically, VARIANT_BOOL* pShowTablesAlphabetically)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pShowRuler || !pShowGrid || !pSnapToGrid || !pGridSize || !pShowFieldView || !pShowHiddenSection
        || !pShowFieldsAlphabetically || !pShowTablesAlphabetically)
        return E_POINTER;
    ReportViewOptions* view = ReportViewOptions::getInstance();
    if (!view)
        return E_OUTOFMEMORY;
    *pShowRuler = view->showRulerInEditWin;
    *pShowGrid = view->gridVisibleInEditWin;
    *pSnapToGrid = view->snapToGrid;
    *pGridSize = view->gridSize;
    *pShowFieldView = view->showFieldView;
    *pShowHiddenSection = view->showHiddenSectionInEditWin;
    DBManagerOptions* database = DBManagerOptions::getInstance();
    if (!database)
        return E_OUTOFMEMORY;
    *pShowFieldsAlphabetically = database->sortFieldNames;
    *pShowTablesAlphabetically = database->sortTableNames;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::setReportViewOptions(VARIANT_BOOL bShowRuler, VARIANT_BOOL bShowGrid,
    VARIANT_BOOL bSnapToGrid, LONG lGridSize, VARIANT_BOOL bShowFieldView, VARIANT_BOOL bShowHiddenSection,
    VARIANT_BOOL bShowFieldsAlphabetically, VARIANT_BOOL bShowTablesAlphabetically)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    const auto flag = [](VARIANT_BOOL value) -> int16_t { return value != 0 ? 1 : 0; };
    if (ReportViewOptions* view = ReportViewOptions::getInstance()) {
        view->showRulerInEditWin = flag(bShowRuler);
        view->gridVisibleInEditWin = flag(bShowGrid);
        view->snapToGrid = flag(bSnapToGrid);
        view->gridSize = lGridSize;
        view->showFieldView = flag(bShowFieldView);
        view->showHiddenSectionInEditWin = flag(bShowHiddenSection);
    }
    if (DBManagerOptions* database = DBManagerOptions::getInstance()) {
        database->sortFieldNames = flag(bShowFieldsAlphabetically);
        database->sortTableNames = flag(bShowTablesAlphabetically);
    }
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getZoomModeOption(LONG* retVal)
{
    const AutomationLock lock;
    if (!outer()->getDocument().allowsAutomationChanges())
        return E_ACCESSDENIED;
    RDReportDefinition* definition = outer()->getDocument().getReportDefinition();
    if (!definition)
        return E_FAIL;
    if (!retVal)
        return E_POINTER;
    *retVal = static_cast<int16_t>(definition->getZoomModeOption());
    return S_OK;
}

// ---- text search ----

HRESULT CMDesignerReport::XDesignerReport::findTextInDesigner(IReportObject* pObject, LONG)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    if (RDDesignerHostInterface* host = document.getDesignerHost())
        (void)host->runFindDialog(document, ownReportObject(pObject, *definition));
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::canFindTextInDesigner(VARIANT_BOOL* pBool)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!pBool)
        return E_POINTER;
    ReportViewOptions* view = ReportViewOptions::getInstance();
    *pBool = view && view->showFields ? VARIANT_TRUE : VARIANT_FALSE;
    // Nothing to find in a report without objects.
    if (definition->forEveryObject([](RDReportObject&) { return false; }) != 0)
        *pBool = VARIANT_FALSE;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::MarkAll(BSTR pSearchString, LONG options, LONG* results)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!results)
        return E_POINTER;
    DesignerTextSearch search(outer()->getDocument(), nullptr);
    *results = static_cast<LONG>(
        search.markAll(pSearchString ? CString(pSearchString) : CString(), static_cast<uint32_t>(options)));
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::findTextInDesignerInVS(IReportObject* pStartObject,
    IReportObject* pCurrentObject, VARIANT_BOOL skipEndOfDoc, BSTR pSearchString, LONG options, LONG* results)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!results)
        return E_POINTER;
    DesignerTextSearch search(outer()->getDocument(), ownReportObject(pCurrentObject, *definition));
    *results = static_cast<LONG>(search.findNext(ownReportObject(pStartObject, *definition), skipEndOfDoc != 0,
        pSearchString ? CString(pSearchString) : CString(), static_cast<uint32_t>(options)));
    return S_OK;
}

// ---- fonts ----

HRESULT CMDesignerReport::XDesignerReport::EnumFontFamilies(VARIANT* fontfaceNames)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!fontfaceNames)
        return E_POINTER;
    return listPrinterFonts(outer()->getDocument(),
        [fontfaceNames](FontEnumerationContext& lister) { (void)lister.enumerateFontFamilies(*fontfaceNames); });
}

HRESULT CMDesignerReport::XDesignerReport::EnumFontSizes(BSTR faceName, VARIANT* fontSizes)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (!fontSizes)
        return E_POINTER;
    // No face names no font: the list stays untouched.
    if (!faceName || !*faceName)
        return S_OK;
    const std::u16string face(faceName);
    return listPrinterFonts(outer()->getDocument(),
        [&face, fontSizes](FontEnumerationContext& lister) { (void)lister.enumerateFontSizes(face, *fontSizes); });
}

HRESULT CMDesignerReport::XDesignerReport::setDialogFont(BSTR faceName, SHORT fontSize)
{
    const AutomationLock lock;
    if (!outer()->getDocument().allowsAutomationChanges())
        return E_ACCESSDENIED;
    if (DialogFontSettings* settings = DialogFontSettings::getInstance())
        settings->setFont(faceName ? CString(faceName) : CString(), fontSize);
    return S_OK;
}
