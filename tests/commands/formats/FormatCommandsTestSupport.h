#pragma once
// What the format command tests share: the object commands' report (real
// kinds of object, real formats, the sub-command makers), condition
// formulas, and running a command through the document's history.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

namespace formatcommandstest {

using namespace objectcommandstest;

class FormatCommandsTest : public ObjectCommandsTest {
protected:
    // A condition formula of the report for the format option `id`; the
    // caller's use is handed to the format that takes it.
    RDFormulaFieldDefinition* conditionFormula(const char16_t* text, int32_t id)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(report.report.fields, CString(text), 22, id, nullptr, formula),
            Status::Ok);
        return formula;
    }
    // A field object showing a number column of the database.
    RDFieldObject* numberField(RDSection* section, const RECT& bounds, const char16_t* name)
    {
        return placeField(section, bounds,
            report.report.addDatabaseField(u"order_lines", name, RDFieldDefinition::NumberType));
    }
    // The report's font like `font` at `size` twips.
    LogicalFont* fontOfSize(const LogicalFont& font, int32_t size)
    {
        const TypeFace* face = font.getFace();
        return report.definition().getFontManager()->getFont(face->getName(), face->getFamily(), face->getPitch(),
            size, font.getItalic(), font.getUnderline(), font.getStrikeOut(), font.getWeight());
    }
    std::u16string undoName()
    {
        CString name;
        return document->getUndoCommandName(name) ? std::u16string(name.GetString()) : std::u16string();
    }
};

} // namespace formatcommandstest
