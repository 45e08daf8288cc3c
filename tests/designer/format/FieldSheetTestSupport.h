#pragma once
// What the field format sheet tests share: field objects of each value
// type in a report as the designer makes it, the formats of an object, a
// display-string formula, and a formula workshop that answers with a
// formula of a given text.
#include "designer/format/FormatFormulaRequest.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <string>
#include <vector>

namespace fieldsheettest {

using namespace formateditortest;

inline const RDReportObjectFormat& objectFormatOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat());
}

inline const RDAdornmentType& borderOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDAdornmentType*>(object->getAdornmentType());
}

inline const RDFieldFormat& fieldFormatOf(const RDFieldObject* object)
{
    return *dynamic_cast<const RDFieldFormat*>(object->getFieldFormat());
}

inline const RDFontColour& fontColourOf(const RDFieldObject* object)
{
    return *dynamic_cast<const RDFontColour*>(object->getFontColour());
}

inline std::vector<std::string> captionsOf(const std::vector<CString>& captions)
{
    std::vector<std::string> texts;
    for (const CString& caption : captions)
        texts.push_back(caption.ToUtf8());
    return texts;
}

// The formula workshop, answering OK with a new formula of `text` (none:
// Cancel) and remembering the last request.
struct FieldSheetWorkshop {
    static inline RDFieldManager* fields = nullptr;
    static inline const char16_t* text = nullptr;
    static inline FormatFormulaRequest seen;
    static int run(FormatFormulaRequest& request)
    {
        seen = request;
        if (!text)
            return 0;
        RDFormulaFieldDefinition* made = nullptr;
        if (CreateConditionFormulaField(fields, CString(text), 0, request.attributeId, nullptr, made) != Status::Ok)
            return 0;
        request.formula = made;
        return 1;
    }
};

class FieldSheetWorkshopInstalled {
public:
    FieldSheetWorkshopInstalled(RDFieldManager* fields, const char16_t* text)
        : m_previous(SetFormulaWorkshopRunner(&FieldSheetWorkshop::run))
    {
        FieldSheetWorkshop::fields = fields;
        FieldSheetWorkshop::text = text;
    }
    ~FieldSheetWorkshopInstalled() { SetFormulaWorkshopRunner(m_previous); }
    FieldSheetWorkshopInstalled(const FieldSheetWorkshopInstalled&) = delete;
    FieldSheetWorkshopInstalled& operator=(const FieldSheetWorkshopInstalled&) = delete;

private:
    FormulaWorkshopRunner m_previous;
};

class FieldSheetTest : public FormatEditorTest {
protected:
    RDFieldObject* fieldOf(int32_t valueType, const char16_t* name, int32_t row = 0)
    {
        return placeField(report.detail(), RECT{0, row * 300, 1440, row * 300 + 240},
            report.report.addDatabaseField(u"order_lines", name, valueType));
    }
    // Gives the object a display-string formula of `text`.
    void setDisplayString(RDFieldObject* object, const char16_t* text)
    {
        RDReportObjectFormat format(objectFormatOf(object));
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 0, 89, nullptr, formula),
            Status::Ok);
        format.attachFormula(RDReportObjectFormat::DisplayStringSlot, formula);
        formula->releaseUse();
        format.setSetMask(format.getSetMask() | 0x4000000);
        ASSERT_EQ(object->setObjectFormat(format), Status::Ok);
    }
};

} // namespace fieldsheettest
