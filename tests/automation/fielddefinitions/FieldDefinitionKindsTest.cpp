// The group-name, special and database fields of the orders-by-country
// sample as a host reads them: GroupNameFields and the group names'
// condition formula, the special variables' types and names, a database
// field's names and its values browsed through a scripted designer host.
#include "automation/database/DatabaseAutomation.h"
#include "automation/fielddefinitions/CMFormulaFieldDefinitions.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/automation/CSProxy.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsSample.h"
#include "typelib/Lumora/IDDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinitions.h"
#include "typelib/Lumora/IGroupNameFieldDefinition.h"
#include "typelib/Lumora/IGroupNameFieldDefinitions.h"
#include "typelib/Lumora/ISpecialVarFieldDefinition.h"

namespace {

using namespace fielddefinitionstest;

class FieldKindsSampleTest : public FieldDefinitionsSample {
protected:
    void SetUp() override
    {
        FieldDefinitionsSample::SetUp();
        InstallDatabaseAutomation();
    }
    // The group-name field of group `index` (from 0), made for the group
    // when it has none yet.
    RDGroupNameFieldDefinition* groupNameOf(int32_t index)
    {
        // Group indexes count from 0 here, while the numbers a host sees count from 1.
        RDGroupOptions& options = definition().getGroupAreaPair(index)->getGroupOptions();
        // The field is made only once and stored in the group's options, so a second call for the
        // same group returns the same field.
        if (!options.getGroupNameField()) {
            RDGroupNameFieldDefinition* made = nullptr;
            EXPECT_EQ(manager().getGroupNameField(RDGroupNameFieldDefinition::ReportGroup,
                          static_cast<uint16_t>(index), made),
                Status::Ok);
            options.setGroupNameField(made);
        }
        // The options hand out an interface. The downcast from its field definition is unchecked
        // and relies on this slot holding group-name fields only.
        return static_cast<RDGroupNameFieldDefinition*>(options.getGroupNameField()->asFieldDefinition());
    }
    // The interface is requested from the field itself, which answers through its automation
    // proxy. `Face` and `iid` must name the same interface, because the reinterpret_cast does not
    // check that they match.
    template <class Face> static ComPtr<Face> kindFaceOf(RDFieldDefinition* field, REFIID iid)
    {
        ComPtr<Face> face;
        EXPECT_EQ(field->queryProxyInterface(iid, reinterpret_cast<void**>(face.out())), S_OK);
        return face;
    }
    // The designer's name differs from what get_Name answers: a database field comes without
    // braces, as customers.country, and a special field comes as its display name, such as Page
    // Number.
    static std::u16string designerNameOf(IUnknown* object)
    {
        ComPtr<IDFieldDefinition> designer;
        EXPECT_EQ(object->QueryInterface(IID_IDFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
        BSTR text = nullptr;
        EXPECT_EQ(designer->getFormulaName(&text), S_OK);
        return takeFieldText(text);
    }
};

TEST_F(FieldKindsSampleTest, GroupNameFieldsFollowTheGroups)
{
    ASSERT_EQ(definition().getNGroups(), 2);
    (void)groupNameOf(0);
    // Both groups get their name fields before the collection is read, since the test expects a
    // count of two and looks up the second by position.
    RDGroupNameFieldDefinition* second = groupNameOf(1);
    ComPtr<IGroupNameFieldDefinitions> names;
    ASSERT_EQ(report->get_GroupNameFields(names.out()), S_OK);
    LONG count = 0;
    ASSERT_EQ(names->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    // Positions run from 1 to the count, so with two groups 0 and 3 are the nearest values outside
    // on either side.
    for (const LONG outside : {0L, 3L}) {
        // The pointer starts as a non-null value that is never followed. Finding it null
        // afterwards proves that get_Item clears its output even when it fails.
        IGroupNameFieldDefinition* none = reinterpret_cast<IGroupNameFieldDefinition*>(this);
        EXPECT_EQ(names->get_Item(outside, &none), DISP_E_BADINDEX) << outside;
        EXPECT_EQ(none, nullptr);
    }
    ComPtr<IGroupNameFieldDefinition> item;
    ASSERT_EQ(names->get_Item(2, item.out()), S_OK);
    // Position 2 is the group with index 1. Both sides are compared as CSDualObject pointers, so
    // the item must be the proxy that the field already has and not another wrapper around it.
    EXPECT_EQ(CSDualObject::fromInterface(item.get()), static_cast<CSDualObject*>(second->getProxy()));
    SHORT number = 0;
    ASSERT_EQ(item->get_GroupNumber(&number), S_OK);
    EXPECT_EQ(number, 2);
    BSTR text = nullptr;
    ASSERT_EQ(item->get_GroupNameFieldName(&text), S_OK);
    EXPECT_EQ(takeFieldText(text), u"Group #2 Name");
    LMFieldKind kind{};
    ASSERT_EQ(item->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmGroupNameField);
    // The kind is read again through the general interface, which must agree with the specific
    // one.
    ComPtr<IFieldDefinition> common;
    ASSERT_EQ(item->QueryInterface(IID_IFieldDefinition, reinterpret_cast<void**>(common.out())), S_OK);
    ASSERT_EQ(common->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmGroupNameField);
}

TEST_F(FieldKindsSampleTest, TheConditionFormulaKeepsTheSyntaxInForceAtItsPut)
{
    RDGroupNameFieldDefinition* first = groupNameOf(0);
    auto name = kindFaceOf<IGroupNameFieldDefinition>(first, IID_IGroupNameFieldDefinition);
    BSTR text = nullptr;
    ASSERT_EQ(name->get_GroupNameConditionFormula(&text), S_OK);
    // A group name without a condition formula reads as empty text and not as an error.
    EXPECT_EQ(takeFieldText(text), u"");
    ComPtr<IFormulaFieldDefinitions> formulas;
    ASSERT_EQ(report->get_FormulaFields(formulas.out()), S_OK);
    LONG before = 0;
    ASSERT_EQ(formulas->get_Count(&before), S_OK);

    // Basic is in force only while the condition is put. The report is switched back before the
    // text is read, so the formula has to remember its own syntax.
    ASSERT_EQ(report->put_FormulaSyntax(lmBasicSyntaxFormula), S_OK);
    BSTR condition = SysAllocString(u"formula = \"Land \" & {customers.country}");
    ASSERT_EQ(name->put_GroupNameConditionFormula(condition), S_OK);
    SysFreeString(condition);
    ASSERT_EQ(report->put_FormulaSyntax(lmLumoraSyntaxFormula), S_OK);
    // The last syntax is overwritten as well, so the Basic expected below can only have been
    // recorded by the get that follows.
    document->setLastFormulaSyntax(lmLumoraSyntaxFormula);
    ASSERT_EQ(name->get_GroupNameConditionFormula(&text), S_OK);
    EXPECT_EQ(takeFieldText(text), u"formula = \"Land \" & {customers.country}");
    LMFormulaSyntax last{};
    ASSERT_EQ(report->get_LastGetFormulaSyntax(&last), S_OK);
    EXPECT_EQ(last, lmBasicSyntaxFormula);
    EXPECT_TRUE(document->IsModified());

    // The same facts are checked on the model: the put created a formula marked as a group-name
    // formula, with Basic stored on it.
    RDFormulaFieldDefinition* made = first->getConditionFormula();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getUseKind(), RDFieldDefinition::GroupNameFormula);
    EXPECT_EQ(made->getSyntax(), static_cast<uint32_t>(lmBasicSyntaxFormula));
    // A condition formula is no report formula: not counted, not deleted.
    LONG after = 0;
    ASSERT_EQ(formulas->get_Count(&after), S_OK);
    // `before` was taken while no condition formula existed, so equal counts show that the new one
    // stays out of the report's formulas.
    EXPECT_EQ(after, before);
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_BSTR;
    index.bstrVal = SysAllocString(u"Group Name Formula");
    // Deleting by the condition formula's name is refused with the same result as a bad expression
    // name, 0x80047CB2, and the group keeps its formula.
    EXPECT_EQ(formulas->Delete(index), messageResult(31410));
    VariantClear(&index);
    EXPECT_EQ(first->getConditionFormula(), made);

    // A second put changes the same formula.
    condition = SysAllocString(u"");
    ASSERT_EQ(name->put_GroupNameConditionFormula(condition), S_OK);
    SysFreeString(condition);
    // Putting an empty text empties the existing formula and does not remove it, so the pointer
    // stays the same and only its text changes.
    EXPECT_EQ(first->getConditionFormula(), made);
    EXPECT_EQ(made->getFormulaText(), CString());
}

TEST_F(FieldKindsSampleTest, AGroupNameWithoutItsFieldAnswersOnlyItsKind)
{
    RDGroupNameFieldDefinition* spare = nullptr;
    // The sample has two groups, so 7 matches none of them. The manager still makes the field, and
    // no group in the report is touched when it is removed.
    ASSERT_EQ(manager().getGroupNameField(RDGroupNameFieldDefinition::ReportGroup, 7, spare), Status::Ok);
    // The interface has to be taken while the field exists, because it is requested through the
    // field. It then outlives the removal.
    auto name = kindFaceOf<IGroupNameFieldDefinition>(spare, IID_IGroupNameFieldDefinition);
    ASSERT_TRUE(manager().removeGroupNameField(spare));
    LMFieldKind kind{};
    // The kind is the same for every group name, so it can be answered without the field. The
    // members below need the field and answer E_POINTER, the put included.
    EXPECT_EQ(name->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmGroupNameField);
    SHORT number = 0;
    BSTR text = nullptr;
    EXPECT_EQ(name->get_GroupNumber(&number), E_POINTER);
    EXPECT_EQ(name->get_GroupNameFieldName(&text), E_POINTER);
    EXPECT_EQ(name->get_GroupNameConditionFormula(&text), E_POINTER);
    BSTR condition = SysAllocString(u"\"x\"");
    EXPECT_EQ(name->put_GroupNameConditionFormula(condition), E_POINTER);
    SysFreeString(condition);
}

TEST_F(FieldKindsSampleTest, SpecialFieldsTellTheirTypeKeywordAndDisplayName)
{
    // Each row gives the type number, the keyword that get_Name answers and the display name that
    // the designer sees. HPageNumber shows that the display name is not just the keyword with
    // spaces added.
    const struct {
        uint32_t type;
        std::u16string keyword;
        std::u16string display;
    } cases[] = {{7, u"PageNumber", u"Page Number"}, {0, u"PrintDate", u"Print Date"},
        {18, u"HPageNumber", u"Horizontal Page Number"}};
    for (const auto& entry : cases) {
        RDSpecialVarFieldDefinition* special = nullptr;
        ASSERT_EQ(manager().getSpecialField(entry.type, special), Status::Ok);
        auto face = kindFaceOf<ISpecialVarFieldDefinition>(special, IID_ISpecialVarFieldDefinition);
        ASSERT_TRUE(face);
        LMSpecialVarType type{};
        ASSERT_EQ(face->get_specialVarType(&type), S_OK);
        EXPECT_EQ(static_cast<uint32_t>(type), entry.type);
        BSTR text = nullptr;
        ASSERT_EQ(face->get_Name(&text), S_OK);
        EXPECT_EQ(takeFieldText(text), entry.keyword);
        EXPECT_EQ(designerNameOf(face.get()), entry.display);
        LMFieldKind kind{};
        ASSERT_EQ(face->get_Kind(&kind), S_OK);
        EXPECT_EQ(kind, lmSpecialVarField);
    }
    RDSpecialVarFieldDefinition* gone = nullptr;
    // Type 9 is not among the cases above, so the field destroyed here is not one that the loop
    // has used.
    ASSERT_EQ(manager().getSpecialField(9, gone), Status::Ok);
    auto face = kindFaceOf<ISpecialVarFieldDefinition>(gone, IID_ISpecialVarFieldDefinition);
    // Removing the field takes it out of the manager but does not destroy it, so the test deletes
    // it afterwards. `face` was taken before and stays valid as an object.
    ASSERT_TRUE(manager().removeField(gone));
    delete gone;
    LMSpecialVarType type{};
    EXPECT_EQ(face->get_specialVarType(&type), E_POINTER);
    LMFieldKind kind{};
    // Here the kind fails too, unlike a group name's, which is still answered after its field is
    // gone.
    EXPECT_EQ(face->get_Kind(&kind), E_POINTER);
}

TEST_F(FieldKindsSampleTest, ADatabaseFieldsNamesAndItsBrowsedValues)
{
    RDFieldDefinition* country = nullptr;
    // The field is looked up by table and column, and made if the report has none yet, so the test
    // does not need it to be in use already.
    ASSERT_EQ(manager().findOrCreateDatabaseFieldByName(u"customers.country", country), Status::Ok);
    auto face = kindFaceOf<IDatabaseFieldDefinition>(country, IID_IDatabaseFieldDefinition);
    ASSERT_TRUE(face);
    const struct {
        // The getters share one signature, so a member pointer lets a single loop call each of
        // them and compare its text.
        HRESULT (IDatabaseFieldDefinition::*member)(BSTR*);
        std::u16string expected;
    } names[] = {{&IDatabaseFieldDefinition::get_Name, u"{customers.country}"},
        {&IDatabaseFieldDefinition::get_DatabaseFieldName, u"country"},
        {&IDatabaseFieldDefinition::get_TableAliasName, u"customers"},
        {&IDatabaseFieldDefinition::get_DatabaseFieldDisplayName, u"country"}};
    for (const auto& entry : names) {
        BSTR text = nullptr;
        // Only get_Name gives the braced form with the table. The others answer the column or the
        // table alias by itself.
        ASSERT_EQ((face.get()->*entry.member)(&text), S_OK);
        EXPECT_EQ(takeFieldText(text), entry.expected);
    }
    EXPECT_EQ(designerNameOf(face.get()), u"customers.country");
    LMFieldKind kind{};
    ASSERT_EQ(face->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmDatabaseField);
    ComPtr<IFieldDefinition> common;
    ASSERT_EQ(face->QueryInterface(IID_IFieldDefinition, reinterpret_cast<void**>(common.out())), S_OK);
    ASSERT_EQ(common->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmDatabaseField);

    ScriptedDesignerHost host;
    document->setDesignerHost(&host);
    ComPtr<IDDatabaseFieldDefinition> designer;
    ASSERT_EQ(face->QueryInterface(IID_IDDatabaseFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
    // The count is read before browsing because the field may already be in use elsewhere; only
    // the change matters.
    const uint16_t uses = country->getUseCount();
    EXPECT_EQ(designer->browseData(0), S_OK);
    EXPECT_EQ(host.browsed, country);
    // The host records the count from inside the dialog call. If the field had 3 uses before, it
    // must see 4 there, and the last check must find 3 again.
    EXPECT_EQ(host.browsedUseCount, uses + 1) << "the field is read while the dialog shows it";
    // The 0 passed to browseData reaches the host as a null parent window.
    EXPECT_EQ(host.askedParent, nullptr);
    EXPECT_EQ(country->getUseCount(), uses);
}

} // namespace
