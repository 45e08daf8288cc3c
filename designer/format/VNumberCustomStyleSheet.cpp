/*
 * Runs two pages that edit a sample's formats in place and can undo their work. The constructor
 * sets the pages up and copies the common and numeric sub-formats, DoModal runs the sheet, and
 * restoreAndCancel writes the copies back. The sample must outlive the sheet, which holds only a
 * pointer to it.
 */
#include "designer/format/VNumberCustomStyleSheet.h"

#include "designer/format/NumericStyleInfo.h"
#include "designer/format/ReportObjectSample.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(VNumberCustomStyleSheet, CSPropertySheet)

VNumberCustomStyleSheet::VNumberCustomStyleSheet(CWnd* parent, RDReportObject* object, RDFieldDefinition* field,
    ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType)
    : CSPropertySheet(CaptionId, parent), m_sample(sample), m_valueType(valueType)
{
    AddPage(&m_currencyPage);
    AddPage(&m_numberPage);
    (void)m_currencyPage.setupCurrencyPage(sample, fieldManager, valueType);
    (void)m_numberPage.setupNumberPage(sample, fieldManager, valueType);
    m_startPageId = VNumberFieldFormatPage::TemplateId;
    if (object) {
        for (VObjectFormatPage* page : {static_cast<VObjectFormatPage*>(&m_currencyPage),
                                        static_cast<VObjectFormatPage*>(&m_numberPage)}) {
            page->setFieldDefinition(field);
            page->setTargetObject(object);
        }
    }
    // Without a sample or a format the copies stay default-constructed; restoreAndCancel makes the
    // same test before it writes them.
    if (RDFieldFormat* format = sample ? sample->getFieldFormat() : nullptr) {
        m_savedCommon = format->getCommonFormat();
        m_savedNumber = EditedNumericFormat(*format, valueType);
    }
}

INT_PTR VNumberCustomStyleSheet::DoModal()
{
    const INT_PTR result = CSPropertySheet::DoModal();
    if (result != IDOK)
        restoreAndCancel();
    return result;
}

void VNumberCustomStyleSheet::restoreAndCancel()
{
    RDFieldFormat* format = m_sample ? m_sample->getFieldFormat() : nullptr;
    if (!format)
        return;
    // The copies are assigned into the existing objects, so the pointers that pages hold to these
    // sub-formats stay valid.
    format->getCommonFormat() = m_savedCommon;
    EditedNumericFormat(*format, m_valueType) = m_savedNumber;
}
