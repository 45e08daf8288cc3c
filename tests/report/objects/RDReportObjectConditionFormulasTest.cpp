/*
 * Checks that RDReportObject passes a condition formula on to the format that its id belongs to,
 * and reads it back from there. The id is mapped to a category, and the category picks the object
 * format, the border, the font colour or a field format; ids without such a format are dropped.
 * The doubles hold one formula set per format, and holderOf searches these sets to see where a
 * formula landed. Further tests cover instance mode, formulas that change an object's extent, and
 * an object that has no formats.
 */
#include "fields/formulas/ConditionFormulas.h"
#include "report/objects/RDReportObject.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <map>
#include <string>

using namespace reporttest;

namespace {

class HolderDouble : public RDConditionFormulaHolder {
public:
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const override { return formulas.get(id); }
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) override { formulas.set(formula, id); }

    ConditionFormulasDouble formulas;
};

// A field-like kind with a font and colour format and one field format per
// category, so that every category has a format to reach.
class FormattedObject : public RDReportObject {
public:
    explicit FormattedObject(RDSection* section) : RDReportObject(section) {}

    bool isTextObject() const override { return text; }

    RDConditionFormulaHolder* getFontColourConditionFormulas() const override { return &fontColour; }
    RDConditionFormulaHolder* getFieldFormatConditionFormulas(int32_t category) const override
    {
        // The subscript creates an empty holder on first request, so this never returns null. That
        // insertion in a const method, and the non-const pointer handed out, are why the members
        // are mutable. Map nodes do not move, so earlier pointers stay valid.
        return &fieldFormats[category];
    }

    bool text = false;
    mutable HolderDouble fontColour;
    mutable std::map<int32_t, HolderDouble> fieldFormats;
};

class ReportObjectConditionFormulasTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        m_object = new FormattedObject(m_detail);
        m_detail->addObject(m_object);
        m_formula = m_report.addFormula(u"condition");
        ASSERT_NE(m_formula, nullptr);
    }

    // Which format of the object holds the formula of `id`, by name.
    std::string holderOf(int32_t id) const
    {
        std::string found;
        auto note = [&](const char* name, const RDConditionFormulaHolder* holder) {
            // All matches are joined, so a formula that landed in two places gives a name such as
            // "object format+border" and fails the comparison. Only the design formats are
            // searched here, not the instance ones.
            if (holder && holder->getConditionFormula(id) == m_formula)
                found += found.empty() ? name : std::string("+") + name;
        };
        note("object format", m_object->getDesignObjectFormat());
        note("border", m_object->getDesignAdornmentType());
        note("font colour", &m_object->fontColour);
        for (const auto& [category, holder] : m_object->fieldFormats)
            note(("field format " + std::to_string(category)).c_str(), &holder);
        return found.empty() ? "none" : found;
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
    FormattedObject* m_object = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
};

TEST(ReportObjectConditionCategoryTest, CategoriesAgreeWithTheFormatFormulaTable)
{
    // The range goes one past the ids at both ends of interest, with -1, 0, 91 and 92 included, so
    // both functions must also agree on ids that have no category.
    for (int32_t id = -1; id <= 92; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(RDReportObject::getConditionFormulaCategory(id), GetFormatFormulaCategory(id));
    }
}

TEST_F(ReportObjectConditionFormulasTest, AFormulaGoesToTheFormatOfItsCategory)
{
    struct Case {
        int32_t id;
        const char* holder;
    };
    // Neighbouring ids need not share a format: 1 goes to category 6, 2 to category 8 and 77 to
    // category 7. For the ids marked "none" the setter drops the formula without a sign, and the
    // getter then answers null.
    const Case cases[] = {
        {41, "border"},
        {51, "border"},
        {52, "object format"},
        {89, "object format"},
        {69, "font colour"},
        {85, "font colour"},
        {1, "field format 6"},
        {77, "field format 7"},
        {2, "field format 8"},
        {15, "field format 9"},
        {71, "field format 10"},
        {25, "field format 11"},
        {35, "field format 12"},
        // Section options and subreports hold their formulas themselves.
        {59, "none"},
        {70, "none"},
        {46, "none"},
        {0, "none"},
        {91, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_object->setConditionFormula(m_formula, c.id);
        EXPECT_EQ(holderOf(c.id), c.holder);
        EXPECT_EQ(m_object->getConditionFormula(c.id), std::string(c.holder) == "none" ? nullptr : m_formula);
        // The object is shared by all cases, so each one clears its formula; this also checks that
        // null removes it.
        m_object->setConditionFormula(nullptr, c.id);
        EXPECT_EQ(m_object->getConditionFormula(c.id), nullptr);
    }
}

TEST_F(ReportObjectConditionFormulasTest, InInstanceModeTheInstanceFormatTakesTheFormula)
{
    m_detail->enterInstanceMode();
    ObjectFormatDouble format;
    // Set while the section is in instance mode, so it becomes the instance format and the design
    // format stays as it was.
    ASSERT_EQ(m_object->setObjectFormat(format), Status::Ok);
    m_object->setConditionFormula(m_formula, 52);
    EXPECT_EQ(m_object->getConditionFormula(52), m_formula);
    EXPECT_EQ(m_object->getDesignObjectFormat()->getConditionFormula(52), nullptr);
    // Without an instance border the design border takes it.
    m_object->setConditionFormula(m_formula, 41);
    EXPECT_EQ(m_object->getDesignAdornmentType()->getConditionFormula(41), m_formula);
    m_detail->leaveInstanceMode();
    // Outside instance mode the getter goes back to the design format, which never received
    // formula 52.
    EXPECT_EQ(m_object->getConditionFormula(52), nullptr);
}

TEST_F(ReportObjectConditionFormulasTest, AFontSizeOrFaceFormulaWithATextChangesTheExtentOfObjectsButTexts)
{
    // This formula has the text "12", while the fixture's m_formula has none; the cases use the
    // pair to tell written formulas from empty ones.
    RDFormulaFieldDefinition* written = m_report.addFormula(u"written", u"12");
    ASSERT_NE(written, nullptr);
    ASSERT_FALSE(written->getFormulaText().IsEmpty());
    struct Case {
        int32_t id;
        bool withText;
        bool textObject;
        bool changes;
    };
    // Three things must come together: id 81 or 85, a formula with a text, and an object that is
    // not a text object. Each case with a false result lacks one of them.
    const Case cases[] = {
        {81, true, false, true},
        {85, true, false, true},
        {81, false, false, false},
        {84, true, false, false},
        {69, true, false, false},
        {81, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.withText ? " with text" : " empty")
                                        << (c.textObject ? " in a text object" : ""));
        m_object->text = c.textObject;
        m_object->setConditionFormula(c.withText ? written : m_formula, c.id);
        EXPECT_EQ(m_object->hasGeometryConditionFormula(), c.changes);
        // Without this a leftover formula 85 from the second case would still count in the third
        // and turn its result to true.
        m_object->setConditionFormula(nullptr, c.id);
    }
}

TEST_F(ReportObjectConditionFormulasTest, AnObjectWithoutFormatsHoldsNoFormula)
{
    RDReportObject bare;
    // With no format to take it, the formula is dropped quietly; the setter reports nothing, so
    // the getter is the way to find out.
    bare.setConditionFormula(m_formula, 52);
    bare.setConditionFormula(m_formula, 1);
    EXPECT_EQ(bare.getConditionFormula(52), nullptr);
    EXPECT_EQ(bare.getConditionFormula(1), nullptr);
    EXPECT_EQ(bare.getFormatForConditionKind(41), nullptr);
}

} // namespace
