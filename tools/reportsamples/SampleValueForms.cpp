#include "tools/reportsamples/SampleValueForms.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

namespace {

using Field = RDFieldDefinitionInterface;

// The integer types 0 to 5 and numbers share the numeric sub-format.
bool isNumber(int32_t type)
{
    return type >= 0 && type <= Field::NumberType;
}

bool endsWith(const CString& text, const CString& end)
{
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()) == end;
}

// The sample database's keys end in "_id"; an order line is numbered
// within its order.
bool isIdentifierColumn(const CString& column)
{
    return endsWith(column, u"_id") || column == u"line_number";
}

void setWholeNumber(RDNumericFieldFormat& number, bool separators)
{
    number.setDecimalPlaces(0);
    number.setRoundingFromDecimals(0);
    number.setUseThousandsSeparators(separators ? 1 : 0);
    number.setCurrencySymbolType(0);
}

// "27 Mar 2021": the month by name, so that no reader takes the day for
// the month, and the year in full; without the day or the month for dates
// that stand for a month or a year.
void setFullDate(RDDateFieldFormat& date, SampleValueForm form)
{
    date.setWindowsDefaultType(RDDateFieldFormat::NotUsingWindowsDefaults);
    date.setDateOrder(RDDateFieldFormat::DayMonthYear);
    date.setDayType(form == SampleValueForm::FullDate ? RDDateFieldFormat::NumericDay : RDDateFieldFormat::NoDay);
    date.setMonthType(form == SampleValueForm::Year ? RDDateFieldFormat::NoMonth : RDDateFieldFormat::ShortMonth);
    date.setYearType(RDDateFieldFormat::LongYear);
    date.setFirstSeparator(u" ");
    date.setSecondSeparator(u" ");
    date.setDayOfWeekType(RDDateFieldFormat::NoDayOfWeek);
    date.setEraType(RDDateFieldFormat::NoEra);
}

void formatFieldObjects(RDReportDefinition& definition, int32_t depth)
{
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        for (int32_t k = 0; k < section->getObjectCount(); ++k) {
            RDReportObject* object = section->getObject(k);
            if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
                RDFieldFormat* format
                    = field->getDesignFieldFormat() ? field->getDesignFieldFormat()->asFieldFormat() : nullptr;
                if (format && format->isComplete() && field->getField())
                    SetSampleValueForm(*format, SampleValueFormOf(*field->getField()));
                continue;
            }
            // Subreports hold no subreports of their own.
            auto* subreport = depth == 0 ? dynamic_cast<RDSubreportObject*>(object) : nullptr;
            RDReportDocument* child = subreport ? subreport->getSubreportDocument() : nullptr;
            if (RDReportDefinition* inner = child ? child->getReportDefinition() : nullptr)
                formatFieldObjects(*inner, depth + 1);
        }
    }
}

} // namespace

SampleValueForm SampleValueFormOf(const RDFieldDefinition& field)
{
    const int32_t type = field.getValueType();
    if (field.isSummaryField()) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field);
        const int32_t operation = summary ? summary->getOperation() : -1;
        if (operation == RDSummaryFieldDefinitionBase::CountOperation
            || operation == RDSummaryFieldDefinitionBase::DistinctCountOperation)
            return SampleValueForm::WholeNumber;
    }
    // A column of whole numbers holds keys or counts; a number column
    // (a discount, say) keeps the engine's decimals.
    if (field.isDatabaseField() && isNumber(type) && type != Field::NumberType)
        return isIdentifierColumn(field.getShortName()) ? SampleValueForm::Identifier : SampleValueForm::WholeNumber;
    // Page numbers and record counts are whole; a formula's number is an
    // amount unless its sample says otherwise.
    if (field.isSpecialVarField() && isNumber(type))
        return SampleValueForm::WholeNumber;
    if (type == Field::CurrencyType || (field.isSummaryField() && isNumber(type)))
        return SampleValueForm::Amount;
    if (type == Field::DateType || type == Field::DateTimeType)
        return SampleValueForm::FullDate;
    if (type == Field::BooleanType)
        return SampleValueForm::Words;
    return SampleValueForm::Kept;
}

void SetSampleValueForm(RDFieldFormat& format, SampleValueForm form)
{
    if (form == SampleValueForm::Kept)
        return;
    // The field's own format, not the system's defaults, is the one shown.
    format.getCommonFormat().setUseSystemDefaults(0);
    switch (form) {
    case SampleValueForm::Identifier:
        setWholeNumber(format.getNumericFormat(), false);
        break;
    case SampleValueForm::WholeNumber:
        setWholeNumber(format.getNumericFormat(), true);
        break;
    case SampleValueForm::Amount:
        for (RDNumericFieldFormat* number : {&format.getNumericFormat(), &format.getCurrencyFormat()}) {
            number->setDecimalPlaces(2);
            number->setRoundingFromDecimals(2);
            number->setUseThousandsSeparators(1);
        }
        break;
    case SampleValueForm::FullDate:
    case SampleValueForm::Year:
    case SampleValueForm::MonthAndYear:
        setFullDate(format.getDateFormat(), form);
        format.getDateTimeFormat().setDateTimeOrder(RDDateTimeFieldFormat::DateOnly);
        break;
    case SampleValueForm::Words:
        format.getBooleanFormat().setOutputType(RDBooleanFieldFormat::YesOrNo);
        break;
    case SampleValueForm::Kept:
        break;
    }
}

void FormatSampleFields(RDReportDefinition& definition)
{
    formatFieldObjects(definition, 0);
}
