#include "formatting/values/PFFormattedFieldValue.h"

#include "formatting/dates/DateText.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/RDDateFieldFormat.h"
#include "objects/formats/RDDateTimeFieldFormat.h"
#include "objects/formats/RDFieldFormat.h"
#include "objects/formats/RDTimeFieldFormat.h"

#include <string>

PFFormattedFieldValue::PFFormattedFieldValue()
    : m_system(ProcessDateTextSystem())
{
}

PFFormattedFieldValue::PFFormattedFieldValue(const DateTextSystem& system)
    : m_system(system)
{
}

uint32_t PFFormattedFieldValue::formatDate(uint32_t dayNumber, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    std::u16string text;
    const uint32_t status = FormatDateText(dayNumber, format.getDateFormat(), m_system, text);
    return finish(status, text);
}

uint32_t PFFormattedFieldValue::formatTime(uint32_t seconds, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    return finish(Status::Ok, FormatTimeText(seconds, format.getTimeFormat()));
}

uint32_t PFFormattedFieldValue::formatDateTime(uint32_t dayNumber, uint32_t seconds, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    std::u16string text;
    const uint32_t status = FormatDateTimeText(dayNumber, seconds, format.getDateFormat(), format.getTimeFormat(),
                                               format.getDateTimeFormat(), m_system, text);
    return finish(status, text);
}

void PFFormattedFieldValue::clearTexts()
{
    m_mainText = CString();
}

uint32_t PFFormattedFieldValue::finish(uint32_t status, const std::u16string& text)
{
    m_mainText = CString(text);
    return status == Status::Ok ? Status::Ok : ReportError(status);
}
