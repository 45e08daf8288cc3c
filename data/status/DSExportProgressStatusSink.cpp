/*
 * Turns record counts into the texts of the export dialog. The sink notices pass through the
 * public setters, and these through show, which drops the update when no dialog is attached.
 */
#include "data/status/DSExportProgressStatusSink.h"

IMPLEMENT_DYNAMIC(DSExportProgressStatusSink, DSStatusSink)

uint16_t DSExportProgressStatusSink::percentOf(uint32_t current, uint32_t total)
{
    // With a total of 200, current 0 gives 100 / 200 = 0, 99 gives 50 and 199 gives 100.
    const auto percent = static_cast<uint16_t>((current + 1U) * 100U / total);
    // A current of 4 with a total of 4 comes to 125 and is cut to 100.
    return percent > 100 ? 100 : percent;
}

void DSExportProgressStatusSink::show(DSExportProgressTarget::Field field, int32_t number)
{
    if (m_dialog)
        m_dialog->setFieldText(field, StatusNumberText(number));
}

void DSExportProgressStatusSink::readingRecords(uint32_t current, uint32_t, uint16_t, uint16_t)
{
    setCurrentCount(current);
}

void DSExportProgressStatusSink::setTotal(uint32_t total)
{
    setTotalCount(total);
}

void DSExportProgressStatusSink::setProgress(uint32_t current, uint32_t total)
{
    // The test for zero protects the division in percentOf.
    if (m_dialog && total != 0)
        setPercent(percentOf(current, total));
}

void DSExportProgressStatusSink::setCurrentCount(uint32_t count)
{
    show(DSExportProgressTarget::Current, static_cast<int32_t>(count));
}

void DSExportProgressStatusSink::setTotalCount(uint32_t count)
{
    show(DSExportProgressTarget::Total, static_cast<int32_t>(count));
}

void DSExportProgressStatusSink::setPercent(int32_t percent)
{
    show(DSExportProgressTarget::Percent, percent);
}
