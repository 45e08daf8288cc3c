/*
 * Shows the date, time or combined pages for a value type and undoes their edits unless the dialog
 * ends with OK. The pages write straight into the caller's format objects, so the constructor
 * copies these before it sets up a page, and DoModal copies them back on any other result. The
 * caller's objects must therefore outlive the modal loop.
 */
#include "designer/format/VDateTimeCustomStyleSheet.h"

#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(VDateTimeCustomStyleSheet, CSPropertySheet)

VDateTimeCustomStyleSheet::VDateTimeCustomStyleSheet(CWnd* parent, RDReportObject* object, RDFieldDefinition* field,
    ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType, RDCommonFieldFormat* common,
    RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date, RDTimeFieldFormat* time)
    : CSPropertySheet(CaptionId, parent), m_common(common), m_dateTime(dateTime), m_date(date), m_time(time)
{
    if (common && dateTime && date && time) {
        m_savedCommon = *common;
        m_savedDateTime = *dateTime;
        m_savedDate = *date;
        m_savedTime = *time;
    }
    const auto addDate = [&] {
        AddPage(&m_datePage);
        (void)m_datePage.initPage(sample, fieldManager, valueType, common, date);
    };
    const auto addTime = [&] {
        AddPage(&m_timePage);
        (void)m_timePage.setTimeSample(sample, fieldManager, valueType, common, time);
    };
    // Value type 9 gets the date page, 10 the time page and 15 all three, with the combined one as
    // start page; any other type adds no page.
    switch (valueType) {
    case 9:
        addDate();
        m_startPageId = VDateFieldFormatPage::TemplateId;
        break;
    case 10:
        addTime();
        m_startPageId = VTimeFieldFormatPage::TemplateId;
        break;
    case 15:
        AddPage(&m_dateTimePage);
        (void)m_dateTimePage.initPage(sample, fieldManager, dateTime);
        addDate();
        addTime();
        m_startPageId = VDateTimeFieldFormatPage::TemplateId;
        break;
    default:
        break;
    }
    if (object) {
        // The casts give the initializer list a single element type, which can't be deduced from
        // three different pointer types.
        for (VObjectFormatPage* page : {static_cast<VObjectFormatPage*>(&m_datePage),
                                        static_cast<VObjectFormatPage*>(&m_dateTimePage),
                                        static_cast<VObjectFormatPage*>(&m_timePage)}) {
            page->setFieldDefinition(field);
            page->setTargetObject(object);
        }
    }
}

INT_PTR VDateTimeCustomStyleSheet::DoModal()
{
    const INT_PTR result = CSPropertySheet::DoModal();
    if (result != IDOK)
        restoreAndCancel();
    return result;
}

void VDateTimeCustomStyleSheet::restoreAndCancel()
{
    // The same test as in the constructor: the copies were filled only with all four formats
    // present, and unfilled ones must not overwrite the caller's.
    if (!m_common || !m_dateTime || !m_date || !m_time)
        return;
    *m_common = m_savedCommon;
    *m_dateTime = m_savedDateTime;
    *m_date = m_savedDate;
    *m_time = m_savedTime;
}
