/*
 * Picks each sub-format separately: the effective holder's where it has one of the right class,
 * the design holder's otherwise. One record can therefore be shown with a resolved number format
 * and the design's date format. The getters differ only in the slot and the class they hand to
 * pick, and the references they return point into the lent holders.
 */
#include "formatting/values/PFShownFieldFormat.h"

#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

template <typename Instance> const Instance& PFShownFieldFormat::pick(int32_t slot, const Instance& design) const
{
    // When the effective holder is the design holder itself there is nothing to look up. An empty
    // slot or one of another class makes the cast null and falls through to the design.
    if (m_effective && m_effective != &m_design)
        if (const auto* resolved = dynamic_cast<const Instance*>(m_effective->getSubFormat(slot)))
            return *resolved;
    return design;
}

bool PFShownFieldFormat::isComplete() const
{
    // Only the design holder counts, because each getter reads its design sub-format before pick
    // chooses.
    return m_design.isComplete();
}

const RDNumericFieldFormatInstance& PFShownFieldFormat::getNumericFormat() const
{
    return pick<RDNumericFieldFormatInstance>(RDFieldFormatInstance::NumericSlot, m_design.getNumericFormat());
}

const RDNumericFieldFormatInstance& PFShownFieldFormat::getCurrencyFormat() const
{
    // Numeric and currency formats share one class, so the cast cannot catch a mixed-up slot here.
    return pick<RDNumericFieldFormatInstance>(RDFieldFormatInstance::CurrencySlot, m_design.getCurrencyFormat());
}

const RDBooleanFieldFormatInstance& PFShownFieldFormat::getBooleanFormat() const
{
    return pick<RDBooleanFieldFormatInstance>(RDFieldFormatInstance::BooleanSlot, m_design.getBooleanFormat());
}

const RDDateFieldFormatInstance& PFShownFieldFormat::getDateFormat() const
{
    return pick<RDDateFieldFormatInstance>(RDFieldFormatInstance::DateSlot, m_design.getDateFormat());
}

const RDTimeFieldFormatInstance& PFShownFieldFormat::getTimeFormat() const
{
    return pick<RDTimeFieldFormatInstance>(RDFieldFormatInstance::TimeSlot, m_design.getTimeFormat());
}

const RDDateTimeFieldFormatInstance& PFShownFieldFormat::getDateTimeFormat() const
{
    return pick<RDDateTimeFieldFormatInstance>(RDFieldFormatInstance::DateTimeSlot, m_design.getDateTimeFormat());
}

const RDStringFieldFormatInstance& PFShownFieldFormat::getStringFormat() const
{
    return pick<RDStringFieldFormatInstance>(RDFieldFormatInstance::StringSlot, m_design.getStringFormat());
}
