// The IReport report options: the reading options of the report
// definition, grouping on the server, the print date, the switches of the
// printing supervisor and of the main report's document, and the two
// information members. Flag options take the put road: an unchanged value
// is S_OK at once; a change is stored, the history cleared, and then the
// option's effects follow in their order.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/HeaderFieldAlignment.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/document/RDReportDocument.h"

#include <cmath>

namespace {

// The day number of DATE 0, 30 December 1899.
constexpr int32_t optionsDateZeroDay = 2415018;
constexpr int32_t optionsHighestConvertDateTime = lmKeepDateTimeType;
// The query-engine capability "Can Push Down Grouping".
constexpr int32_t optionsGroupingCapability = 2;

VARIANT_BOOL optionsBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

uint16_t optionsFlag(VARIANT_BOOL value)
{
    return value != 0 ? 1 : 0;
}

} // namespace

HRESULT CMReportFace::cleanThenNotify(int32_t hint)
{
    if (const HRESULT cleaned = m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    m_document.fireChange(nullptr, hint, nullptr);
    m_document.setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMReportFace::getOptionFlag(uint16_t RDReportOptions::*flag, VARIANT_BOOL* value)
{
    const AutomationLock lock;
    RDReportDefinition* report = definition();
    if (!report || !value)
        return E_POINTER;
    *value = optionsBool(report->getReportOptions().*flag != 0);
    return S_OK;
}

HRESULT CMReportFace::putOptionFlag(uint16_t RDReportOptions::*flag, VARIANT_BOOL value, OptionEffect effect)
{
    const AutomationLock lock;
    RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    if (!isEditAllowed())
        return E_ACCESSDENIED;
    RDReportOptions& options = report->getReportOptions();
    const uint16_t wanted = optionsFlag(value);
    if (options.*flag == wanted)
        return S_OK;
    options.*flag = wanted;
    switch (effect) {
    case OptionEffect::ModifiedThenInvalidate:
        if (const HRESULT cleaned = m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
            return cleaned;
        m_document.setModified(TRUE, FALSE);
        m_document.invalidateAllDataSources(true);
        return S_OK;
    case OptionEffect::OptionsHintThenModified:
        return cleanThenNotify(HintReportOptionsChanged);
    case OptionEffect::QueryHintThenModified:
        break;
    }
    return cleanThenNotify(HintQueryOptionsChanged);
}

HRESULT CMReportFace::XReport::get_Kind(LMReportKind* kind)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !kind)
        return E_POINTER;
    *kind = static_cast<LMReportKind>(report->getReportKind() + 1);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_NumberOfGroup(LONG* count)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !count)
        return E_POINTER;
    *count = report->getNGroups();
    return S_OK;
}

// The date as it is, whatever the year: a year below 100 is a year of the
// first century, not one of the 1900s.
HRESULT CMReportFace::XReport::get_PrintDate(DATE* date)
{
    const AutomationLock lock;
    if (!outer()->definition() || !date)
        return E_POINTER;
    int32_t day = outer()->m_document.getPrintDate();
    if (day == -1)
        day = GetCurrentDateNumber();
    *date = static_cast<DATE>(day - optionsDateZeroDay);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_PrintDate(DATE date)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    RDReportDocument& document = outer()->m_document;
    const double days = std::trunc(date);
    if (!std::isfinite(days) || days < INT32_MIN + optionsDateZeroDay || days > INT32_MAX - optionsDateZeroDay)
        return E_INVALIDARG;
    // The print date and time live in the main report's document, which the
    // print-date formulas and the formatting read.
    document.setPrintDate(static_cast<int32_t>(days) + optionsDateZeroDay, true);
    if (document.getPrintTime() == -1)
        document.setPrintTime(GetCurrentTimeSeconds(), true);
    return outer()->cleanThenNotify(HintPrintDateChanged);
}

HRESULT CMReportFace::XReport::get_UseIndexForSpeed(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::useIndexForSpeed, value);
}

HRESULT CMReportFace::XReport::put_UseIndexForSpeed(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(&RDReportOptions::useIndexForSpeed, value, OptionEffect::ModifiedThenInvalidate);
}

HRESULT CMReportFace::XReport::get_TranslateDosStrings(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    return S_OK;
}

HRESULT CMReportFace::XReport::put_TranslateDosStrings(VARIANT_BOOL)
{
    const AutomationLock lock;
    return outer()->definition() ? E_NOTIMPL : E_POINTER;
}

HRESULT CMReportFace::XReport::get_TranslateDosMemos(VARIANT_BOOL* value)
{
    return get_TranslateDosStrings(value);
}

HRESULT CMReportFace::XReport::put_TranslateDosMemos(VARIANT_BOOL value)
{
    return put_TranslateDosStrings(value);
}

HRESULT CMReportFace::XReport::get_ConvertDateTimeType(LMConvertDateTimeType* type)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !type)
        return E_POINTER;
    *type = static_cast<LMConvertDateTimeType>(report->getReportOptions().getConvertDateTimeType());
    return S_OK;
}

HRESULT CMReportFace::XReport::put_ConvertDateTimeType(LMConvertDateTimeType type)
{
    const AutomationLock lock;
    RDReportDefinition* report = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(report); FAILED(editable))
        return editable;
    if (type < 0 || type > optionsHighestConvertDateTime)
        return E_INVALIDARG;
    RDReportOptions& options = report->getReportOptions();
    const int16_t previous = options.getConvertDateTimeType();
    if (previous == type)
        return S_OK;
    options.setConvertDateTimeType(static_cast<int16_t>(type));
    RDReportDocument& document = outer()->m_document;
    if (const HRESULT cleaned = document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    RDDatabaseVerifyRequest request;
    request.silent = true;
    request.markModified = false;
    const RDDatabaseVerifyResult verified = VerifyReportDatabase(*report, request);
    if (verified.failure || verified.cancelled) {
        // The fields were last checked under the old conversion: keep that
        // one, so that the setting and the report's fields agree.
        options.setConvertDateTimeType(previous);
        return SetAutomationErrorFromStatus(IID_IReport, verified.failure ? verified.failure : Status::UserCancelled);
    }
    document.setModified(TRUE, FALSE);
    document.fireChange(nullptr, HintQueryOptionsChanged, nullptr);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_ConvertNullFieldToDefault(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::convertNullFieldToDefault, value);
}

HRESULT CMReportFace::XReport::put_ConvertNullFieldToDefault(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(
        &RDReportOptions::convertNullFieldToDefault, value, OptionEffect::ModifiedThenInvalidate);
}

HRESULT CMReportFace::XReport::get_CaseInsensitiveSQLData(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !value)
        return E_POINTER;
    *value = optionsBool(report->getReportOptions().getCaseSensitiveSQLData() == 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_CaseInsensitiveSQLData(VARIANT_BOOL value)
{
    const AutomationLock lock;
    RDReportDefinition* report = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(report); FAILED(editable))
        return editable;
    const uint16_t insensitive = optionsFlag(value);
    RDReportOptions& options = report->getReportOptions();
    if (options.getCaseSensitiveSQLData() == 1 - insensitive)
        return S_OK;
    options.setCaseSensitiveSQLData(static_cast<uint16_t>(1 - insensitive));
    if (const HRESULT cleaned = outer()->m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    report->setStringCompareMode(insensitive);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_MorePrintEngineErrorMessages(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::morePrintEngineErrorMessages, value);
}

HRESULT CMReportFace::XReport::put_MorePrintEngineErrorMessages(VARIANT_BOOL value)
{
    const AutomationLock lock;
    RDReportDefinition* report = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(report); FAILED(editable))
        return editable;
    if (!outer()->m_document.isTopLevel())
        return S_OK;
    const uint16_t wanted = optionsFlag(value);
    if (report->getReportOptions().getMorePrintEngineErrorMessages() == wanted)
        return S_OK;
    report->setMorePrintEngineErrorMessages(wanted != 0);
    return outer()->cleanThenNotify(HintReportOptionsChanged);
}

HRESULT CMReportFace::XReport::get_DisplayProgressDialog(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->supervisorFor(false, supervisor); FAILED(found))
        return found;
    *value = optionsBool(supervisor->isProgressDialogDisplayed());
    return S_OK;
}

// A switch of the runs, kept by the supervisor: no history, no
// notification, not written with the report.
HRESULT CMReportFace::XReport::put_DisplayProgressDialog(VARIANT_BOOL value)
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->supervisorFor(true, supervisor); FAILED(found))
        return found;
    supervisor->setProgressDialogDisplayed(value != 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_PerformGroupingOnServer(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !value)
        return E_POINTER;
    *value = optionsBool(report->getPerformGroupingOnServer() != 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_PerformGroupingOnServer(VARIANT_BOOL value)
{
    const AutomationLock lock;
    RDReportDefinition* report = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(report); FAILED(editable))
        return editable;
    const uint16_t wanted = optionsFlag(value);
    if (report->getPerformGroupingOnServer() == wanted)
        return S_OK;
    VARIANT_BOOL possible = VARIANT_FALSE;
    if (const HRESULT asked = get_CanPerformGroupingOnServer(&possible); FAILED(asked))
        return asked;
    if (!possible)
        return S_OK;
    report->setPerformGroupingOnServer(wanted != 0, true);
    return outer()->m_document.cleanUndoStack(IID_IReport);
}

HRESULT CMReportFace::XReport::get_CanPerformGroupingOnServer(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    if (!report->getReportOptions().getUseIndexForSpeed())
        return S_OK;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(report->getDataInterface());
    if (!dataInterface)
        return S_OK;
    uint16_t capable = 0;
    if (const uint32_t status = dataInterface->getServerCapability(optionsGroupingCapability, capable, true))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    *value = optionsBool(capable != 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_EnablePerformQueriesAsynchronously(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::enableAsyncQuery, value);
}

HRESULT CMReportFace::XReport::put_EnablePerformQueriesAsynchronously(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(&RDReportOptions::enableAsyncQuery, value, OptionEffect::QueryHintThenModified);
}

HRESULT CMReportFace::XReport::get_EnableAsyncQuery(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::enableAsyncQuery, value);
}

HRESULT CMReportFace::XReport::put_EnableAsyncQuery(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(&RDReportOptions::enableAsyncQuery, value, OptionEffect::QueryHintThenModified);
}

HRESULT CMReportFace::XReport::get_EnableSelectDistinctRecords(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::enableSelectDistinctRecords, value);
}

HRESULT CMReportFace::XReport::put_EnableSelectDistinctRecords(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(
        &RDReportOptions::enableSelectDistinctRecords, value, OptionEffect::QueryHintThenModified);
}

HRESULT CMReportFace::XReport::get_SavePreviewPicture(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    *value = optionsBool(outer()->m_document.getTopLevelReportDocument()->getSavePreviewPicture() != 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_SavePreviewPicture(VARIANT_BOOL value)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    (void)outer()->m_document.getTopLevelReportDocument()->setSavePreviewPicture(value != 0 ? TRUE : FALSE);
    return outer()->cleanThenNotify(HintReportSettingsChanged);
}

HRESULT CMReportFace::XReport::get_EnableGeneratingDataForHiddenObject(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    *value = optionsBool(outer()->m_document.isHiddenObjectDataEnabled());
    return S_OK;
}

HRESULT CMReportFace::XReport::put_EnableGeneratingDataForHiddenObject(VARIANT_BOOL value)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    RDReportDocument& document = outer()->m_document;
    const bool wanted = value != 0;
    if (document.isHiddenObjectDataEnabled() == wanted)
        return S_OK;
    document.getTopLevelReportDocument()->setHiddenObjectDataEnabled(wanted);
    return outer()->cleanThenNotify(HintReportSettingsChanged);
}

HRESULT CMReportFace::XReport::get_ReportFormatStyle(LMReportFormatStyle* style)
{
    const AutomationLock lock;
    RDReportDefinition* report = outer()->definition();
    if (!report || !style)
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    *style = static_cast<LMReportFormatStyle>(report->getReportStyle());
    return S_OK;
}

HRESULT CMReportFace::XReport::put_ReportFormatStyle(LMReportFormatStyle style)
{
    const AutomationLock lock;
    RDReportDefinition* report = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(report); FAILED(editable))
        return editable;
    if (style < lmRFStandardStyle || style > lmRFMartoonTealBoxStyle)
        return E_INVALIDARG;
    report->setReportStyle(style);
    // A failing edit is the host's to hear, not a formatting half done
    // reported as success.
    if (const uint32_t status = report->applyReportStyle())
        return SetAutomationErrorFromStatus(IID_IReport, status);
    if (const uint32_t status = AlignHeaderFieldsWithDetailColumns(*report))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    return outer()->cleanThenNotify(HintReportSettingsChanged);
}

HRESULT CMReportFace::XReport::put_FormulaSyntax(LMFormulaSyntax syntax)
{
    const AutomationLock lock;
    outer()->m_document.setFormulaSyntax(static_cast<uint32_t>(syntax));
    return outer()->cleanThenNotify(HintReportSettingsChanged);
}
