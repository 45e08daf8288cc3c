// The field manager renames field references through the formula services:
// with services that rename through the parse tree, a braced name inside a
// literal or a comment stays, and a formula whose text does not change is
// not stored again (it keeps its compiled form).
#include "formula/renamers/FieldReferenceRenaming.h"
#include "tests/formula/renamers/RenamerTestSupport.h"

using namespace renamertest;

namespace {

// Built-in services, except that field references are renamed through the
// parse tree in the test's environment.
class TreeRenamingServices final : public FormulaServices {
public:
    // Installs itself while it is being built and keeps the services that were there before. The
    // environment is not owned and must outlive this object.
    explicit TreeRenamingServices(FLFormulaInterface* environment)
        : m_environment(environment), m_previous(SetFormulaServices(this))
    {
    }
    // Puts the earlier services back, so an instance belongs in a scope. Two of them must end in
    // the reverse order of their making, or the wrong services stay installed.
    ~TreeRenamingServices() override { SetFormulaServices(m_previous); }
    // A copy would restore the earlier services a second time, and possibly while the first object
    // is still meant to be installed.
    TreeRenamingServices(const TreeRenamingServices&) = delete;
    TreeRenamingServices& operator=(const TreeRenamingServices&) = delete;

    // Compiling, like the other calls that are passed on, goes to the built-in services directly
    // and not to m_previous, so the result does not depend on what was installed before.
    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override
    {
        return GetBuiltInFormulaServices().compile(text, syntax, manager);
    }
    uint32_t findFields(FLFormulaInterface* environment, const RDFieldManagerInterface* manager, const CString& text,
        uint32_t syntax, std::vector<FormulaFieldHold>& fields) override
    {
        return GetBuiltInFormulaServices().findFields(environment, manager, text, syntax, fields);
    }
    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface& owner, uint32_t argument,
        uint32_t& status) override
    {
        return GetBuiltInFormulaServices().createEngines(owner, argument, status);
    }
    FLFormulaState* createFormulaState(int32_t kind) override
    {
        return GetBuiltInFormulaServices().createFormulaState(kind);
    }
    // Text and syntax are taken from the formula as it stands. The result tells the field manager
    // whether `rewritten` holds a new text to store; on false the formula is to be left alone.
    bool renameFieldReferences(RDFieldDefinitionInterface& formula, const CString& oldName, const CString& newName,
        int32_t kind, CString& rewritten) override
    {
        ++renames;
        return RenameFieldReferences(m_environment, &formula, formula.getFormulaText(), formula.getSyntax(), oldName,
            newName, kind, rewritten);
    }

    // Lets a test prove that the field manager came through these services, since some texts would
    // come out the same from a purely textual rename.
    int renames = 0;

private:
    FLFormulaInterface* m_environment;
    FormulaServices* m_previous;
};

class FieldManagerRenamingTest : public RenamerTest {};

TEST_F(FieldManagerRenamingTest, TheFieldManagerRenamesThroughTheServicesAndStoresOnlyChangedTexts)
{
    // Declared in the test body, so it is uninstalled before the fixture and its environment go
    // away.
    TreeRenamingServices services(m_environment.get());
    RDFormulaFieldDefinition* gross = m_report.addFormula(u"Gross", u"{@Price} * 2 // {@Price} doubled");
    // The name stands only inside a literal, so the parse tree holds no reference and the text
    // must not change at all.
    RDFormulaFieldDefinition* label = m_report.addFormula(u"Label", u"\"{@Price}\"");
    RDFormulaFieldDefinition* basic = m_report.addFormula(u"Basic");
    basic->setFormulaText(u"Formula = {@Price} ' not \"{@Price}\"", 1);
    RDFormulaFieldDefinition* selection = nullptr;
    // A selection formula has no name and is reached through the report definition, so this covers
    // a formula the rename cannot find by name.
    ASSERT_EQ(m_report.fields->createFormulaField(u"", selection, RDFieldDefinitionInterface::RecordSelection),
        Status::Ok);
    selection->setFormulaText(u"{@Price} > 5 and \"{@Price}\" <> \"\"", 0);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, selection);
    // Compiled before the rename, because the last check asks whether that compiled form survived.
    ASSERT_EQ(label->compile(), Status::Ok);

    // The names are bare and the kind supplies the braced form: as a formula kind, "Price" is
    // looked for as {@Price}.
    m_report.fields->renameReferences(u"Price", u"Cost", RDFieldDefinitionInterface::FormulaKind);

    EXPECT_GT(services.renames, 0);
    EXPECT_EQ(utf8(gross->getFormulaText()), "{@Cost} * 2 // {@Price} doubled");
    EXPECT_EQ(utf8(basic->getFormulaText()), "Formula = {@Cost} ' not \"{@Price}\"");
    // The new text has to be stored with the syntax it was written in. Under syntax 0 the
    // apostrophe would open a string and the formula would mean something else.
    EXPECT_EQ(basic->getSyntax(), 1u);
    EXPECT_EQ(utf8(selection->getFormulaText()), "{@Cost} > 5 and \"{@Price}\" <> \"\"");
    EXPECT_EQ(utf8(label->getFormulaText()), "\"{@Price}\"");
    // Storing even an equal text would drop the compiled form, so this shows that the formula was
    // not stored again.
    EXPECT_TRUE(label->isCompiled()) << "an unchanged formula keeps its compiled form";
}

// Sets the other test's behaviour apart: with no services put in, the name is replaced wherever
// its braced form stands, in the literal and in the comment too.
TEST_F(FieldManagerRenamingTest, WithoutInstalledServicesTheRenameStaysTextual)
{
    RDFormulaFieldDefinition* label = m_report.addFormula(u"Label", u"\"{@Price}\" // {@Price}");
    // "{@Priced}" begins like "{@Price}" but lacks the brace after the "e", so even the textual
    // rename has to compare the whole braced name.
    RDFormulaFieldDefinition* other = m_report.addFormula(u"Other", u"{@Priced} + 1");
    ASSERT_EQ(other->compile(), Status::Ok);

    m_report.fields->renameReferences(u"Price", u"Cost", RDFieldDefinitionInterface::FormulaKind);

    EXPECT_EQ(utf8(label->getFormulaText()), "\"{@Cost}\" // {@Cost}");
    EXPECT_EQ(utf8(other->getFormulaText()), "{@Priced} + 1");
    EXPECT_TRUE(other->isCompiled()) << "an unchanged formula keeps its compiled form";
}

} // namespace
