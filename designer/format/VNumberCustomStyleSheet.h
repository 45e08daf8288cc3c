#pragma once
// The "Custom Style" sheet behind Customize on the Number page: the
// Currency Symbol page and the Number page, both editing the number (or
// currency) sub-format of the format editor's sample control by control,
// so that the Number page sees the result when the sheet closes. OK keeps
// the edits; Cancel puts the common and number sub-formats back as they
// were when the sheet was made.
#include "designer/format/VCurrencyFieldFormatPage.h"
#include "designer/format/VNumberFieldFormatPage.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldManager;
class RDReportObject;
class ReportObjectSample;

class VNumberCustomStyleSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VNumberCustomStyleSheet)
public:
    static constexpr UINT CaptionId = 24590;

    // Both pages set up on the sample's formats for the value type and
    // told the object and its field; the sheet opens on the Number page.
    VNumberCustomStyleSheet(CWnd* parent, RDReportObject* object, RDFieldDefinition* field,
        ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType);

    // The sheet's run; anything but OK restores the sub-formats.
    INT_PTR DoModal() override;
    // The common and number sub-formats as they were when the sheet was made.
    void restoreAndCancel();

    VCurrencyFieldFormatPage& currencyPage() { return m_currencyPage; }
    VNumberFieldFormatPage& numberPage() { return m_numberPage; }

private:
    VNumberFieldFormatPage m_numberPage;
    VCurrencyFieldFormatPage m_currencyPage;
    ReportObjectSample* m_sample;
    int32_t m_valueType;
    RDCommonFieldFormat m_savedCommon;
    RDNumericFieldFormat m_savedNumber;
};
