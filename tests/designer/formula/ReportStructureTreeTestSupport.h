/*
 * Gives each test a report, a live tree window, and helpers that attach condition formulas and
 * read back the texts and images of tree items. A test first shapes the report through the
 * helpers, then builds an explorer over the fixture's tree and checks what it shows. The helpers
 * get their formulas from conditionFormula, which leaves one use with its caller. SetUp swaps in
 * the module's resource handle, and TearDown puts back the one it replaced.
 */
#pragma once
// A report as the designer makes it, with the real kinds of object and
// formats, the module's strings, and a tree window to show its structure.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "tests/objects/styles/ReportStyleTestSupport.h"
#include "tests/widgets/trees/TreeTestFixture.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <string>
#include <vector>

namespace structuretreetest {

using namespace styletest;

class ReportStructureTreeTest : public TreeTestFixture {
protected:
    // The body runs after the members, the report among them, have been built, and before a test
    // can place any text or field in it.
    ReportStructureTreeTest()
    {
        installTextObjectKinds();
        installFieldObjectKinds();
    }
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{treeLeft, treeTop, 380, 280},
            &owner, 7, TRUE));
    }
    void TearDown() override
    {
        // The tree window goes before the base fixture is torn down, in the reverse order of
        // SetUp.
        tree.DestroyWindow();
        AfxSetResourceHandle(m_previousResources);
        TreeTestFixture::TearDown();
    }

    // A condition formula of the report for attribute `id`, with the
    // caller's use.
    RDFormulaFieldDefinition* conditionFormula(int32_t id)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"true"), 22, id, nullptr, formula),
            Status::Ok);
        return formula;
    }
    // The use that comes with the new formula is not released here, unlike in setFieldFormula: it
    // stays with the object.
    void setObjectFormula(RDReportObject* object, int32_t id)
    {
        RDFormulaFieldDefinition* formula = conditionFormula(id);
        object->setConditionFormula(formula, id);
    }
    void setSectionFormula(RDSection* section, int32_t id)
    {
        RDFormulaFieldDefinition* formula = conditionFormula(id);
        section->setConditionFormula(formula, id);
    }
    // A formula of a field-format attribute, in the sub-format of `slot`.
    void setFieldFormula(RDFieldObject* object, int32_t slot, int32_t id)
    {
        RDFormulaFieldDefinition* made = conditionFormula(id);
        // Works on a copy of the field's format, so the field changes only when the finished copy
        // is set on it.
        RDFieldFormat format(*object->getFieldFormat()->asFieldFormat());
        format.getSubFormat(slot)->setConditionFormula(made, id);
        // The use from conditionFormula is given up only once the sub-format has the formula.
        made->releaseUse();
        ASSERT_EQ(object->setFieldFormat(format), Status::Ok);
    }
    RDFieldObject* fieldOfType(RDSection* section, const char16_t* name, int32_t valueType)
    {
        return placeField(section, RECT{0, 0, 1000, 200},
            report.report.addDatabaseField(u"order_lines", name, valueType));
    }

    std::vector<std::string> childTexts(HTREEITEM item) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            texts.push_back(tree.getItemText(child).ToUtf8());
        return texts;
    }
    int imageOf(HTREEITEM item) const
    {
        // Starting from -1, a failed read cannot pass for a real image number.
        int image = -1;
        int selected = -1;
        EXPECT_TRUE(tree.GetItemImage(item, image, selected));
        return image;
    }

    // Declared ahead of the report because members are built in order and destroyed in reverse:
    // the real formats are in place for the report's whole life.
    drawingtest::RealFormatsInstalled m_formats;
    EditedReport report{1};
    CSTreeCtrl tree;

private:
    HINSTANCE m_previousResources = nullptr;
};

} // namespace structuretreetest
