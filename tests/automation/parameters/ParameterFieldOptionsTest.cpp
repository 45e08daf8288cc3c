// A parameter field's identity, prompt and options as a host reads and puts
// them through IParameterFieldDefinition, the refusals of a document that
// takes no edits and of a password parameter's values, and the designer's
// IDParameterFieldDefinition answering as the user does.
#include "tests/automation/parameters/ParameterFieldFixture.h"

#include "foundation/commands/CSCommand.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDDesignerHostInterface.h"
#include "typelib/Lumora/IDFieldDefinition.h"
#include "typelib/Lumora/IDParameterFieldDefinition.h"
#include "typelib/Lumora/IFieldDefinition.h"

namespace {

using ParameterFieldOptionsTest = ParameterFieldFixture;

// An undoable step, so that the history has something to lose.
class GroupNumberKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    // Executing a step that answers TRUE gives the document an undo name, which the group number
    // test then expects to vanish.
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// The user of the designer's dialogs and boxes, answering as scripted.
class ParameterDesignerUser final : public RDDesignerHostInterface, public IHostMessageSink {
public:
    // Takes over the message boxes for its lifetime and puts the previous sink back at the end. A
    // copy would put it back a second time, so copying is disabled.
    ParameterDesignerUser() : m_previous(SetHostMessageSink(this)) {}
    ~ParameterDesignerUser() override { (void)SetHostMessageSink(m_previous); }
    ParameterDesignerUser(const ParameterDesignerUser&) = delete;
    ParameterDesignerUser& operator=(const ParameterDesignerUser&) = delete;

    void sectionRemoving(RDSection*) override {}
    int runFieldNameDialog(FieldNameDialogRequest& request) override
    {
        // Recorded before the answer is chosen, so a cancelled dialog counts as shown too.
        nameDialogKinds.push_back(request.fieldKind);
        // An empty name stands for the user pressing Cancel.
        if (enteredName.IsEmpty())
            return IDCANCEL;
        request.name = enteredName;
        return IDOK;
    }
    uint32_t editPromptingVarWithDialog(RDReportDocument&, RDFieldDefinitionInterface&, HWND owner,
        CSCommand*& command) override
    {
        dialogOwners.push_back(owner);
        // No command is handed back, so with a status of 0 the dialog looks cancelled, and with
        // another status it looks failed.
        command = nullptr;
        return dialogStatus;
    }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        boxes.push_back(request.text);
        // Masking leaves the button set without the icon and default-button flags. Yes/no
        // questions get the scripted answer, and other boxes are simply acknowledged.
        return (request.style & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    }

    CString enteredName;
    uint32_t dialogStatus = 0;
    std::vector<HWND> dialogOwners;
    int answer = IDNO;
    std::vector<int32_t> nameDialogKinds;
    std::vector<std::u16string> boxes;

private:
    IHostMessageSink* m_previous;
};

TEST_F(ParameterFieldOptionsTest, FlagsAreStoredAsOneOrZeroAndAChangeIsHeardOnce)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    LMFieldKind kind{};
    ASSERT_EQ(face->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmParameterField);
    // Any value but zero counts as on and is stored as 1. Reading turns it back into VARIANT_TRUE,
    // as the check further down shows.
    ASSERT_EQ(face->put_DisallowEditing(5), S_OK);
    EXPECT_EQ(field->getDisallowEditing(), 1);
    ASSERT_EQ(face->put_DisallowEditing(VARIANT_TRUE), S_OK);
    ASSERT_EQ(face->put_EnableMultipleValues(VARIANT_TRUE), S_OK);
    EXPECT_EQ(field->getEnableMultipleValues(), 1);
    ASSERT_EQ(face->put_EnableNullValue(VARIANT_FALSE), S_OK);
    EXPECT_EQ(field->getEnableNullValue(), 0);
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(face->get_EnableNullValue(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    ASSERT_EQ(face->get_DisallowEditing(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // Four puts but three hints: the second put_DisallowEditing finds the flag already on. It also
    // follows that a new parameter allows null, since switching that off was a change.
    EXPECT_EQ(view.hints, std::vector<int32_t>(3, RDPromptingVarFieldDefinitionProxy::HintParameterChanged));
    field->setParameterType(3);
    LMParameterFieldType type{};
    ASSERT_EQ(face->get_ParameterType(&type), S_OK);
    EXPECT_EQ(static_cast<int>(type), 3) << "a type the enumeration does not name comes back unchanged";
}

TEST_F(ParameterFieldOptionsTest, APromptOfADatabaseParameterIsRefusedAndTheGroupNumberIsAChange)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    // The same put_Prompt call is tried with both parameter types, so only the type can explain
    // the different outcome. The prompt still reads "Which one?", the text that make gave it.
    field->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
    BSTR text = SysAllocString(u"Which year?");
    ClearCurrentError();
    EXPECT_EQ(face->put_Prompt(text), ParameterMessageResult(31417));
    EXPECT_EQ(takeParameterError(), u"Not report parameter.");
    EXPECT_EQ(field->getPromptText(), u"Which one?");
    // The range limit is refused by the same rule and with the same code, 0x80047CB9.
    EXPECT_EQ(face->put_EnableRangeLimit(VARIANT_TRUE), ParameterMessageResult(31417));
    field->setParameterType(RDPromptingVarFieldDefinition::ReportParameter);
    ASSERT_EQ(face->put_Prompt(text), S_OK);
    EXPECT_EQ(field->getPromptText(), u"Which year?");

    EXPECT_EQ(face->put_GroupNumber(-1), E_INVALIDARG);
    // Fills the undo history first; without a step in it, the later check that the history is gone
    // would pass for nothing.
    ASSERT_EQ(document->executeCommand(new GroupNumberKeptStep(document)), Status::Ok);
    CString undoName;
    ASSERT_TRUE(document->getUndoCommandName(undoName));
    // Hints and modified flag are reset so that what is seen next comes from put_GroupNumber
    // alone.
    view.hints.clear();
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(face->put_GroupNumber(2), S_OK);
    EXPECT_EQ(field->getGroupNumber(), 2);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(view.hints, std::vector<int32_t>{RDPromptingVarFieldDefinitionProxy::HintParameterChanged});
    // The group number is changed directly and not as an undoable command, so older steps are
    // dropped instead of being undone across it.
    EXPECT_FALSE(document->getUndoCommandName(undoName)) << "the history cannot undo the change";

    // A document that takes no edits refuses every change, the prompt too.
    document->setEditModeWord(0);
    EXPECT_EQ(face->put_Prompt(text), E_ACCESSDENIED);
    // Both this number and the prompt were accepted a moment ago, so the refusal comes from the
    // edit mode and not from the arguments.
    EXPECT_EQ(face->put_GroupNumber(3), E_ACCESSDENIED);
    ParameterVariant value(4);
    EXPECT_EQ(face->AddDefaultValue(value.get()), E_ACCESSDENIED);
    EXPECT_EQ(face->put_DiscreteOrRangeKind(lmRangeValue), E_ACCESSDENIED);
    EXPECT_EQ(field->getGroupNumber(), 2);
    EXPECT_TRUE(field->getDefaultValues().empty());
    SysFreeString(text);
}

TEST_F(ParameterFieldOptionsTest, APasswordMaskMakesTheParameterDiscreteAndKeepsItsValuesFromHosts)
{
    RDPromptingVarFieldDefinition* field = make(u"Secret", RDFieldDefinition::StringType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant word(u"swordfish");
    // The value has to go in before the mask, because a password parameter refuses
    // AddDefaultValue, as shown at the end.
    ASSERT_EQ(face->AddDefaultValue(word.get()), S_OK);
    // Range limit, range kind and multiple values are all switched on first, so that each can be
    // seen to be switched off by the mask.
    field->setRangeLimit(1, 0, 20);
    field->setDiscreteOrRangeKind(0, 1, 1);
    ASSERT_EQ(face->put_EnableMultipleValues(VARIANT_TRUE), S_OK);
    BSTR mask = SysAllocString(u"password");
    // One put changes four things: the mask itself, the kind, multiple values and the range limit.
    ASSERT_EQ(face->put_EditMask(mask), S_OK);
    SysFreeString(mask);
    LMDiscreteOrRangeKind kind{};
    ASSERT_EQ(face->get_DiscreteOrRangeKind(&kind), S_OK);
    EXPECT_EQ(kind, lmDiscreteValue);
    EXPECT_EQ(field->getEnableMultipleValues(), 0);
    EXPECT_EQ(field->getEnableRangeLimit(), 0);
    ParameterVariant read;
    EXPECT_EQ(face->get_DefaultValue(read.out()), E_ACCESSDENIED);
    // The refused read leaves the VARIANT empty, so the value does not reach a host that ignores
    // the result.
    EXPECT_EQ(read.type(), VT_EMPTY);
    EXPECT_EQ(face->GetNthDefaultValue(1, read.out()), E_ACCESSDENIED);
    EXPECT_EQ(face->AddDefaultValue(word.get()), E_ACCESSDENIED);
    // The value is withheld from hosts but not removed: the field still holds the one stored
    // before the mask.
    EXPECT_EQ(field->getDefaultValues().size(), 1u);

    // A number takes no mask, but the views hear of the attempt.
    RDPromptingVarFieldDefinition* year = make(u"Year", RDFieldDefinition::NumberType);
    view.hints.clear();
    BSTR digits = SysAllocString(u"0000");
    // The call succeeds and stores nothing, so a host cannot tell from the result that its mask
    // was ignored.
    ASSERT_EQ(faceOf(year)->put_EditMask(digits), S_OK);
    SysFreeString(digits);
    EXPECT_TRUE(year->getEditMask().IsEmpty());
    EXPECT_EQ(view.hints, std::vector<int32_t>{RDPromptingVarFieldDefinitionProxy::HintParameterChanged});
}

TEST_F(ParameterFieldOptionsTest, AKindOutsideTheEnumerationIsRefusedAndTheSameKindChangesNothing)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    // 3 is refused here, whereas an unnamed parameter type is passed through on reading: values
    // coming in are checked, stored ones are not.
    EXPECT_EQ(face->put_DiscreteOrRangeKind(static_cast<LMDiscreteOrRangeKind>(3)), E_INVALIDARG);
    // A new parameter is already discrete, so this put changes nothing and sends no hint.
    ASSERT_EQ(face->put_DiscreteOrRangeKind(lmDiscreteValue), S_OK);
    EXPECT_TRUE(view.hints.empty());
    ASSERT_EQ(face->put_DiscreteOrRangeKind(lmDiscreteAndRangeValue), S_OK);
    // The combined kind also sets the range flag and clears the discrete one. Code that asks
    // getDiscrete alone would miss a parameter that takes both.
    EXPECT_EQ(field->getDiscreteAndRange(), 1);
    EXPECT_EQ(field->getRange(), 1);
    EXPECT_EQ(field->getDiscrete(), 0);
    EXPECT_EQ(view.hints, std::vector<int32_t>{RDPromptingVarFieldDefinitionProxy::HintParameterChanged});
}

TEST_F(ParameterFieldOptionsTest, TheDesignerDeletesAnUnusedParameterAndAsksBeforeOneInUse)
{
    ParameterDesignerUser user;
    document->setDesignerHost(&user);
    RDPromptingVarFieldDefinition* used = make(u"Year", RDFieldDefinition::NumberType);
    // Counts a use without placing the field in the report. Nothing takes it back, so the
    // parameter is still in use when the user agrees to the deletion.
    used->addUse();
    ComPtr<IDParameterFieldDefinition> designer;
    ASSERT_EQ(faceOf(used)->QueryInterface(IID_IDParameterFieldDefinition, reinterpret_cast<void**>(designer.out())),
        S_OK);
    user.answer = IDNO;
    // Declining is no error: the call returns S_OK and the parameter stays. Just the question was
    // shown.
    ASSERT_EQ(designer->deleteParameterField(), S_OK);
    EXPECT_EQ(manager().findPromptingVarFieldByName(u"Year"), used);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].find(u"The field '?Year' is being used in the report."), std::u16string::npos);
    // Still used after the attempt: it stays, and the user is told.
    user.answer = IDYES;
    // Agreeing brings the question again and then the failure box, which makes three in all with
    // the last at index 2. The caller still gets S_OK; the failure is reported to the user alone.
    ASSERT_EQ(designer->deleteParameterField(), S_OK);
    EXPECT_EQ(manager().findPromptingVarFieldByName(u"Year"), used);
    ASSERT_EQ(user.boxes.size(), 3u);
    EXPECT_NE(user.boxes[2].find(u"The field '?Year' could not be deleted."), std::u16string::npos);

    RDPromptingVarFieldDefinition* unused = make(u"Region", RDFieldDefinition::StringType);
    // Both interfaces are taken before the deletion and outlive the parameter. Afterwards they
    // answer E_POINTER instead of reaching for the deleted field.
    ComPtr<IParameterFieldDefinition> face = faceOf(unused);
    ComPtr<IDParameterFieldDefinition> unusedDesigner;
    ASSERT_EQ(face->QueryInterface(IID_IDParameterFieldDefinition, reinterpret_cast<void**>(unusedDesigner.out())),
        S_OK);
    ASSERT_EQ(unusedDesigner->deleteParameterField(), S_OK);
    EXPECT_EQ(manager().findPromptingVarFieldByName(u"Region"), nullptr);
    EXPECT_EQ(user.boxes.size(), 3u) << "nothing asked for a parameter nothing uses";
    LMFieldKind kind{};
    EXPECT_EQ(face->get_Kind(&kind), E_POINTER);
    EXPECT_EQ(unusedDesigner->deleteParameterField(), E_POINTER);
    // The scripted user is a local and ends with this test, while the document lives until the
    // fixture is destroyed, so the pointer has to be withdrawn here.
    document->setDesignerHost(nullptr);
}

TEST_F(ParameterFieldOptionsTest, TheDesignerRenamesWithTheNameTheUserEntersAndCancelChangesNothing)
{
    ParameterDesignerUser user;
    document->setDesignerHost(&user);
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IDParameterFieldDefinition> designer;
    ASSERT_EQ(faceOf(field)->QueryInterface(IID_IDParameterFieldDefinition, reinterpret_cast<void**>(designer.out())),
        S_OK);
    // No name has been entered yet, so the dialog answers Cancel. The result is S_OK as for a
    // rename, and only the unchanged name tells them apart.
    ASSERT_EQ(designer->renameParameterField(0), S_OK);
    EXPECT_EQ(field->getName(), u"Year");
    user.enteredName = u"OrderYear";
    ASSERT_EQ(designer->renameParameterField(0), S_OK);
    // Two entries show that the cancelled attempt opened the dialog as well, with the same kind of
    // field.
    EXPECT_EQ(user.nameDialogKinds, (std::vector<int32_t>{5, 5}));
    // The manager finds the same object under the new name, so references to the field stay valid
    // through a rename.
    EXPECT_EQ(manager().findPromptingVarFieldByName(u"OrderYear"), field);
    ASSERT_EQ(designer->editParameterField(0), S_OK) << "the dialog answers as the user cancelled";
    document->setEditModeWord(0);
    EXPECT_EQ(designer->renameParameterField(0), E_ACCESSDENIED);
    document->setDesignerHost(nullptr);
}

// A current value is refused outright when it cannot be kept. It must not slip into the default
// values, which would alter the report definition, and no view hears of it.
TEST_F(ParameterFieldOptionsTest, ACurrentValueWithNowhereToGoIsRefusedAndNeverBecomesADefaultValue)
{
    // Nothing uses the parameter, so the report's data context keeps no
    // current values for it.
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ParameterVariant value(2022);
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    EXPECT_EQ(face->SetCurrentValue(value.get(), missing.get()), ParameterMessageResult(Status::NotSupported));
    EXPECT_TRUE(field->getDefaultValues().empty());
    EXPECT_TRUE(view.hints.empty());
    // Starts at -1, and the flag below at VARIANT_TRUE, so the expected answers have to be written
    // by the calls and cannot be left over.
    SHORT count = -1;
    ASSERT_EQ(face->get_NumberOfCurrentValues(&count), S_OK);
    EXPECT_EQ(count, 0);
    VARIANT_BOOL needs = VARIANT_TRUE;
    ASSERT_EQ(face->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, VARIANT_FALSE);
}

TEST_F(ParameterFieldOptionsTest, TheInterfacesOfTheFrameAndOfTheDesignerAnswerOnTheParameter)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(face->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // IDispatch is answered by the parameter interface itself, not by a separate object. The
    // pointers differ in type, so they are compared as plain addresses.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(face.get()));
    ComPtr<IFieldDefinition> common;
    ASSERT_EQ(face->QueryInterface(IID_IFieldDefinition, reinterpret_cast<void**>(common.out())), S_OK);
    LONG uses = -1;
    ASSERT_EQ(common->get_UseCount(&uses), S_OK);
    EXPECT_EQ(uses, 0);
    ComPtr<IDFieldDefinition> designerCommon;
    ASSERT_EQ(face->QueryInterface(IID_IDFieldDefinition, reinterpret_cast<void**>(designerCommon.out())), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(designerCommon->getFormulaName(&name), S_OK);
    // The formula name puts a question mark before the field's name, the same form the designer's
    // boxes show. The caller owns the string and frees it.
    EXPECT_EQ(std::u16string(name), u"?Year");
    SysFreeString(name);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(face->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterFieldDefinition), S_OK);
    // Error information is vouched for on the parameter interface only; the common field interface
    // answers S_FALSE on the same object.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IFieldDefinition), S_FALSE);

    // The dialog's failure comes back as the designer interface's error.
    ParameterDesignerUser user;
    document->setDesignerHost(&user);
    ComPtr<IDParameterFieldDefinition> designer;
    ASSERT_EQ(face->QueryInterface(IID_IDParameterFieldDefinition, reinterpret_cast<void**>(designer.out())), S_OK);
    user.dialogStatus = Status::NotSupported;
    // The window handle is an arbitrary number, which works because the scripted user records it
    // and does not use it as a window. The status comes back mapped like a string-table message.
    EXPECT_EQ(designer->editParameterField(0x1234), ParameterMessageResult(Status::NotSupported));
    ASSERT_EQ(user.dialogOwners.size(), 1u);
    EXPECT_EQ(user.dialogOwners[0], reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234)));
    document->setDesignerHost(nullptr);
}

} // namespace
