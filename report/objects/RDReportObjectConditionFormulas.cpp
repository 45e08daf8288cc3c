/*
 * Routes each conditional-format formula of a report object to the format part that holds it. A
 * formula id is first turned into a category through a fixed table, and the category then picks
 * the border, the font colour, the object format or one of the field formats. Storing and fetching
 * both go through this one lookup, so a formula set under an id is looked for in the same kind of
 * holder when read back. An id that leads to no holder is ignored on storing and gives null on
 * fetching.
 */
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

int32_t RDReportObject::getConditionFormulaCategory(int32_t id)
{
    // Indexed by condition-formula id; the field definitions' table of
    // format formulas gives the same categories.
    static constexpr int8_t Categories[] = {
        NoCategory,
        CommonFieldCategory,                                                                        // 1
        NumericFieldCategory, NumericFieldCategory, NumericFieldCategory, NumericFieldCategory,     // 2-5
        NumericFieldCategory, NumericFieldCategory, NumericFieldCategory, NumericFieldCategory,     // 6-9
        NumericFieldCategory, NumericFieldCategory, NumericFieldCategory, NumericFieldCategory,     // 10-13
        NumericFieldCategory,                                                                       // 14
        BooleanFieldCategory,                                                                       // 15
        DateFieldCategory, DateFieldCategory, DateFieldCategory, DateFieldCategory,                 // 16-19
        DateFieldCategory, DateFieldCategory, DateFieldCategory, DateFieldCategory,                 // 20-23
        DateFieldCategory,                                                                          // 24
        TimeFieldCategory, TimeFieldCategory, TimeFieldCategory, TimeFieldCategory,                 // 25-28
        TimeFieldCategory, TimeFieldCategory, TimeFieldCategory, TimeFieldCategory,                 // 29-32
        TimeFieldCategory,                                                                          // 33
        DateTimeFieldCategory, DateTimeFieldCategory,                                               // 34-35
        NoCategory, NoCategory, NoCategory, NoCategory, NoCategory,                                 // 36-40
        BorderCategory, BorderCategory, BorderCategory, BorderCategory, BorderCategory,             // 41-45
        NoCategory,                                                                                 // 46
        BorderCategory, BorderCategory, BorderCategory, BorderCategory, BorderCategory,             // 47-51
        ObjectFormatCategory, ObjectFormatCategory,                                                 // 52-53
        NoCategory,                                                                                 // 54
        ObjectFormatCategory, ObjectFormatCategory, ObjectFormatCategory, ObjectFormatCategory,     // 55-58
        SectionOptionsCategory, SectionOptionsCategory, SectionOptionsCategory,                     // 59-61
        SectionOptionsCategory, SectionOptionsCategory, SectionOptionsCategory,                     // 62-64
        SectionOptionsCategory, SectionOptionsCategory, SectionOptionsCategory,                     // 65-67
        SectionOptionsCategory,                                                                     // 68
        FontColourCategory,                                                                         // 69
        SubreportCategory,                                                                          // 70
        DateFieldCategory, DateFieldCategory, DateFieldCategory, DateFieldCategory,                 // 71-74
        DateFieldCategory,                                                                          // 75
        ObjectFormatCategory,                                                                       // 76
        StringFieldCategory,                                                                        // 77
        DateFieldCategory,                                                                          // 78
        NumericFieldCategory,                                                                       // 79
        NoCategory,                                                                                 // 80
        FontColourCategory, FontColourCategory, FontColourCategory, FontColourCategory,             // 81-84
        FontColourCategory,                                                                         // 85
        SubreportCategory,                                                                          // 86
        ObjectFormatCategory,                                                                       // 87
        NoCategory,                                                                                 // 88
        ObjectFormatCategory,                                                                       // 89
        StringFieldCategory,                                                                        // 90
    };
    // The byte size equals the number of entries only because each element is an int8_t; a wider
    // element type would make this bound wrong. The 91 entries, counting the unused slot 0, give
    // 90, and the assertion stops the build if a row gains or loses an entry. It does not notice
    // two entries swapped, so the numbers beside the rows must be kept right by hand.
    constexpr int32_t LastId = static_cast<int32_t>(sizeof(Categories)) - 1;
    static_assert(LastId == 90);
    // The range test comes before the indexing, so zero, negative ids and ids above 90 never reach
    // the table and yield 0. For example, 45 gives BorderCategory, 46 gives NoCategory and 91
    // gives 0.
    return id >= 1 && id <= LastId ? Categories[id] : 0;
}

// The result may be null and must be tested before use. Although the method is const, the holder
// it returns can be modified, which is what lets the setter share it with the getter.
RDConditionFormulaHolder* RDReportObject::getFormatForConditionKind(int32_t id) const
{
    // Kept in a variable because the field formats need the category again below, not just the
    // switch.
    int32_t category = getConditionFormulaCategory(id);
    switch (category) {
    case BorderCategory:
        // The instance border wins whenever there is one, for writing as well as reading; m_border
        // is then left untouched. With neither present the result is null.
        return m_instanceBorder ? m_instanceBorder : m_border;
    case FontColourCategory:
        return getFontColourConditionFormulas();
    case ObjectFormatCategory:
        // Same precedence as for the border: the instance's object format first, then the object's
        // own, and null if both are missing.
        return m_instanceObjectFormat ? m_instanceObjectFormat : m_objectFormat;
    case CommonFieldCategory:
    case StringFieldCategory:
    case NumericFieldCategory:
    case BooleanFieldCategory:
    case DateFieldCategory:
    case TimeFieldCategory:
    case DateTimeFieldCategory:
        // Seven categories share this call, so the category goes along to tell them apart: id 20
        // arrives here with DateFieldCategory, id 77 with StringFieldCategory.
        return getFieldFormatConditionFormulas(category);
    default:
        // Section option ids (59-68) and subreport ids (70 and 86) end here too, as do ids without
        // a category, since no case above takes them.
        return nullptr;
    }
}

void RDReportObject::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    // The id is handed on unchanged because one holder serves many formulas: 41-45 and 47-51 all
    // reach the same border, which can tell them apart only by id. Without a holder the formula is
    // dropped and the caller gets no sign of it.
    if (RDConditionFormulaHolder* format = getFormatForConditionKind(id))
        format->setConditionFormula(formula, id);
}

RDFieldDefinitionInterface* RDReportObject::getConditionFormula(int32_t id) const
{
    RDConditionFormulaHolder* format = getFormatForConditionKind(id);
    // Null therefore also covers an id that has no holder here, so a caller cannot take it as
    // proof that the id is a valid one with no formula set.
    return format ? format->getConditionFormula(id) : nullptr;
}
