// A parameter field's current values and ranges as a host gives them
// through IParameterFieldDefinition on a real report: the entry the
// report's data context keeps for the parameter, duplicates and bad range
// flags refused, a change of kind clearing it, and a password parameter's
// values kept out of the saved file.
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "automation/parameters/CMParameterContext.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "tests/automation/designer/DesignerReportFixture.h"
#include "tests/automation/parameters/ParameterFieldFixture.h"


namespace {

// Gives each test the report's "Year" parameter twice: as the field object, to look at its state
// directly, and as the automation interface a host would call. Tests change it through `face` and
// check the effect through either.
class ParameterCurrentValuesTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since fields() goes through the inherited document.
        DesignerReportFixture::SetUp();
        RDPromptingVarFieldDefinitionProxy::install();
        year = fields().findPromptingVarFieldByName(u"Year");
        ASSERT_NE(year, nullptr);
        ASSERT_EQ(year->queryProxyInterface(IID_IParameterFieldDefinition, reinterpret_cast<void**>(face.out())),
            S_OK);
        // Drops any error left over from set-up, so that the texts compared later come from the
        // calls under test.
        ClearCurrentError();
    }
    void TearDown() override
    {
        // Released here because a member is otherwise destroyed only after TearDown has finished,
        // when the base fixture has already done its own clean-up.
        face = ComPtr<IParameterFieldDefinition>();
        DesignerReportFixture::TearDown();
    }
    RDFieldManager& fields()
    {
        return *static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    SHORT currentValues()
    {
        SHORT count = -1;
        // Only EXPECT can be used here, as ASSERT returns without a value and this function must
        // return one. If the call fails, the -1 it started from is returned, which no expected
        // count matches.
        EXPECT_EQ(face->get_NumberOfCurrentValues(&count), S_OK);
        return count;
    }
    SHORT currentRanges()
    {
        SHORT count = -1;
        EXPECT_EQ(face->get_NumberOfCurrentRanges(&count), S_OK);
        return count;
    }
    std::u16string currentError() { return takeParameterError(); }

    RDPromptingVarFieldDefinition* year = nullptr;
    ComPtr<IParameterFieldDefinition> face;
};

TEST_F(ParameterCurrentValuesTest, SetCurrentValueLeavesOneValueAndAddCurrentValueRefusesADuplicate)
{
    ASSERT_EQ(face->put_EnableMultipleValues(VARIANT_TRUE), S_OK);
    // A VT_ERROR variant is how automation passes an omitted optional argument. Here it leaves out
    // the value type, so the parameter keeps the one it has.
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    ParameterVariant y2022(2022);
    ASSERT_EQ(face->SetCurrentValue(y2022.get(), missing.get()), S_OK);
    EXPECT_EQ(currentValues(), 1);
    ParameterVariant read;
    ASSERT_EQ(face->get_CurrentValue(read.out()), S_OK);
    // The number goes in as an integer and comes back as a double, so hosts must not expect the
    // variant type they gave.
    EXPECT_EQ(read.type(), VT_R8);
    EXPECT_DOUBLE_EQ(read.number(), 2022.0);
    EXPECT_EQ(year->getDefaultValues().size(), 1u) << "the default value is untouched";
    EXPECT_DOUBLE_EQ(year->getDefaultValues()[0].number, 202100.0);

    ParameterVariant y3(3);
    ASSERT_EQ(face->AddCurrentValue(y3.get()), S_OK);
    // The refused duplicate adds nothing: the entries stay 2022 and 3, so position 2 reads 3 and
    // position 3 is a bad index.
    EXPECT_EQ(face->AddCurrentValue(y3.get()), ParameterMessageResult(31439));
    EXPECT_EQ(currentError(), u"The value or range you are adding has already existed.");
    EXPECT_EQ(currentValues(), 2);
    ASSERT_EQ(face->GetNthCurrentValue(2, read.out()), S_OK);
    EXPECT_DOUBLE_EQ(read.number(), 3.0);
    EXPECT_EQ(face->GetNthCurrentValue(3, read.out()), DISP_E_BADINDEX);
    // Setting replaces the whole list instead of adding to it, so the count drops from 2 to 1,
    // even though 3 was already one of the entries.
    ASSERT_EQ(face->SetCurrentValue(y3.get(), missing.get()), S_OK);
    EXPECT_EQ(currentValues(), 1);
    VARIANT_BOOL set = VARIANT_FALSE;
    ASSERT_EQ(face->get_IsCurrentValueSet(&set), S_OK);
    EXPECT_EQ(set, VARIANT_TRUE);
    // Text is not converted for a number parameter, even when it spells a number.
    ParameterVariant text(u"2022");
    EXPECT_EQ(face->SetCurrentValue(text.get(), missing.get()), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(face->ClearCurrentValueAndRange(), S_OK);
    EXPECT_EQ(currentValues(), 0);
    ASSERT_EQ(face->get_IsCurrentValueSet(&set), S_OK);
    EXPECT_EQ(set, VARIANT_FALSE);

    // A value type given with the value becomes the parameter's, and the
    // value is its current one.
    ParameterVariant currencyType(static_cast<int>(lmCurrencyField));
    ParameterVariant amount(12.5);
    ASSERT_EQ(face->SetCurrentValue(amount.get(), currencyType.get()), S_OK);
    EXPECT_EQ(year->getValueType(), RDFieldDefinition::CurrencyType);
    EXPECT_EQ(currentValues(), 1);
    ASSERT_EQ(face->get_CurrentValue(read.out()), S_OK);
    EXPECT_DOUBLE_EQ(read.number(), 12.5);
}

TEST_F(ParameterCurrentValuesTest, RangesTakeValidFlagsOnceEachAndOnlyWhereTheKindAllowsThem)
{
    ParameterVariant one(1);
    ParameterVariant five(5);
    // The same start, end and flags are accepted further down once the kind is range, so the
    // discrete kind alone causes this refusal.
    EXPECT_EQ(face->AddCurrentRange(one.get(), five.get(), static_cast<LMRangeInfo>(3)), ParameterMessageResult(31419));
    EXPECT_EQ(currentError(), u"Parameter field value is not discrete.");
    ASSERT_EQ(face->put_DiscreteOrRangeKind(lmRangeValue), S_OK);
    // The mirror case: a range parameter refuses a single value, with a message of its own.
    EXPECT_EQ(face->AddCurrentValue(one.get()), ParameterMessageResult(31422));
    EXPECT_EQ(currentError(), u"Parameter field value is not range.");
    ASSERT_EQ(face->put_EnableMultipleValues(VARIANT_TRUE), S_OK);

    const auto both = static_cast<LMRangeInfo>(3);
    ASSERT_EQ(face->AddCurrentRange(one.get(), five.get(), both), S_OK);
    // A duplicate is a match of start, end and flags together. 1 to 5 with flags 3 is refused the
    // second time, while 1 to 5 with only the upper bound included counts as new.
    EXPECT_EQ(face->AddCurrentRange(one.get(), five.get(), both), ParameterMessageResult(31439));
    ASSERT_EQ(face->AddCurrentRange(one.get(), five.get(), lmRangeIncludeUpperBound), S_OK)
        << "other flags make another range";
    // In bits, 10 is 8 and 2, 5 is 4 and 1, and 12 is 8 and 4. These pairs are refused though 3
    // and 6 pass, so the check looks at combinations, not only at single bits. 16 lies above those
    // four bits, and -1 sets every bit.
    for (const int flags : {10, 5, 12, 16, -1}) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(face->AddCurrentRange(one.get(), five.get(), static_cast<LMRangeInfo>(flags)), E_INVALIDARG);
    }
    ParameterVariant text(u"5");
    EXPECT_EQ(face->AddCurrentRange(one.get(), text.get(), both), DISP_E_TYPEMISMATCH);
    // Only the two accepted ranges are held; the refused calls left nothing behind. Ranges and
    // single values are counted apart, which is why the value count stays 0 and GetNthCurrentValue
    // finds nothing at index 1 below.
    EXPECT_EQ(currentRanges(), 2);
    EXPECT_EQ(currentValues(), 0);
    ParameterVariant start;
    ParameterVariant end;
    LMRangeInfo inclusion{};
    ASSERT_EQ(face->GetNthCurrentRange(1, start.out(), end.out(), &inclusion), S_OK);
    EXPECT_DOUBLE_EQ(start.number(), 1.0);
    EXPECT_DOUBLE_EQ(end.number(), 5.0);
    EXPECT_EQ(inclusion, both);
    EXPECT_EQ(face->GetNthCurrentRange(3, start.out(), end.out(), &inclusion), DISP_E_BADINDEX);
    ParameterVariant read;
    EXPECT_EQ(face->GetNthCurrentValue(1, read.out()), DISP_E_BADINDEX);

    // An open upper end takes the start for both ends.
    ParameterVariant nine(9);
    // Flags 6 are bits 4 and 2. The end passed, 1, lies below the start, 9, yet the call succeeds,
    // because the end is ignored and 9 is stored in its place.
    ASSERT_EQ(face->AddCurrentRange(nine.get(), one.get(), static_cast<LMRangeInfo>(6)), S_OK);
    ASSERT_EQ(face->GetNthCurrentRange(3, start.out(), end.out(), &inclusion), S_OK);
    EXPECT_DOUBLE_EQ(start.number(), 9.0);
    EXPECT_DOUBLE_EQ(end.number(), 9.0);

    // A change of kind clears every entry first.
    ASSERT_EQ(face->put_DiscreteOrRangeKind(lmDiscreteValue), S_OK);
    EXPECT_EQ(currentRanges(), 0);
    EXPECT_EQ(currentValues(), 0);
}

TEST_F(ParameterCurrentValuesTest, RangesAreCheckedAgainstTheRangeLimit)
{
    // The range kind has to be set before any range is added, since a discrete parameter refuses
    // ranges whatever their limits.
    ASSERT_EQ(face->put_DiscreteOrRangeKind(lmRangeValue), S_OK);
    ParameterVariant one(1);
    ParameterVariant ten(10);
    ASSERT_EQ(face->put_MaximumValue(ten.get()), S_OK);
    ASSERT_EQ(face->put_MinimumValue(one.get()), S_OK);
    ParameterVariant two(2);
    ParameterVariant twenty(20);
    ParameterVariant eight(8);
    const auto both = static_cast<LMRangeInfo>(3);
    // With limits of 1 and 10, the range 2 to 20 fails because its end passes the maximum. The
    // range 8 to 2 lies inside the limits but runs backwards, and gets a different code.
    EXPECT_EQ(face->AddCurrentRange(two.get(), twenty.get(), both), ParameterMessageResult(31434));
    EXPECT_EQ(face->AddCurrentRange(eight.get(), two.get(), both), ParameterMessageResult(31435));
    EXPECT_EQ(currentRanges(), 0);
    // The earlier refusals stored nothing, so this range, inside the limits and in order, is the
    // first and only one.
    ASSERT_EQ(face->AddCurrentRange(two.get(), eight.get(), both), S_OK);
    EXPECT_EQ(currentRanges(), 1);
}

TEST_F(ParameterCurrentValuesTest, AParameterNothingUsesNeedsNoValueAndAUsedOneNeedsOneUntilGiven)
{
    VARIANT_BOOL needs = VARIANT_FALSE;
    // Clearing first leaves the use count as the deciding factor: with no value held, a parameter
    // is needed exactly when something uses it.
    ASSERT_EQ(face->ClearCurrentValueAndRange(), S_OK);
    ASSERT_EQ(face->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, year->getUseCount() != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    // Without this check the comparison above would also pass for an unused parameter, and the
    // used case would go untested.
    ASSERT_NE(year->getUseCount(), 0) << "the record selection uses the parameter";
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    ParameterVariant y2022(2022);
    ASSERT_EQ(face->SetCurrentValue(y2022.get(), missing.get()), S_OK);
    ASSERT_EQ(face->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, VARIANT_FALSE);

    // A newly created parameter with no use added and no value set. It still needs none, so a
    // missing value matters only for parameters in use.
    RDPromptingVarFieldDefinition* unused = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"Unused", unused, RDFieldDefinition::NumberType, u""), 0u);
    ComPtr<IParameterFieldDefinition> unusedFace;
    ASSERT_EQ(unused->queryProxyInterface(IID_IParameterFieldDefinition,
                  reinterpret_cast<void**>(unusedFace.out())),
        S_OK);
    ASSERT_EQ(unusedFace->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, VARIANT_FALSE);
}

TEST_F(ParameterCurrentValuesTest, APasswordParametersValuesAreNotHandedOutAndItsDefaultsNotSaved)
{
    RDPromptingVarFieldDefinition* secret = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"Secret", secret, RDFieldDefinition::StringType, u""), 0u);
    // Nothing in this test puts the parameter into a formula, so its use is counted by hand.
    secret->addUse();
    ComPtr<IParameterFieldDefinition> secretFace;
    ASSERT_EQ(secret->queryProxyInterface(IID_IParameterFieldDefinition,
                  reinterpret_cast<void**>(secretFace.out())),
        S_OK);
    ParameterVariant word(u"Swordfish77");
    // The default is added while the parameter is still a plain one; the mask set next is what
    // turns it into a password parameter.
    ASSERT_EQ(secretFace->AddDefaultValue(word.get()), S_OK);
    BSTR mask = SysAllocString(u"*");
    ASSERT_EQ(secretFace->put_EditMask(mask), S_OK);
    // The string passed to a put stays the caller's, so it is freed here.
    SysFreeString(mask);
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    ParameterVariant typed(u"Marlin42");
    ASSERT_EQ(secretFace->SetCurrentValue(typed.get(), missing.get()), S_OK);
    ParameterVariant read;
    // After the mask is set a host can still give a value but not read it back, by either getter.
    // The output stays VT_EMPTY, while the number of values is still told.
    EXPECT_EQ(secretFace->get_CurrentValue(read.out()), E_ACCESSDENIED);
    EXPECT_EQ(read.type(), VT_EMPTY);
    EXPECT_EQ(secretFace->GetNthCurrentValue(1, read.out()), E_ACCESSDENIED);
    SHORT count = 0;
    ASSERT_EQ(secretFace->get_NumberOfCurrentValues(&count), S_OK);
    EXPECT_EQ(count, 1);

    const std::filesystem::path saved = m_folder.path() / "secret.rpt";
    ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(saved.string())));

    // The saved document keeps its file; a copy is opened beside it.
    const std::filesystem::path copy = m_folder.path() / "secret-copy.rpt";
    std::filesystem::copy_file(saved, copy);
    // The destructor closes and deletes the document even when a failed ASSERT leaves the test
    // early.
    struct ReopenedReport {
        RDReportDocument* document = new RDReportDocument;
        ~ReopenedReport()
        {
            document->OnCloseDocument();
            delete document;
        }
    } reopenedReport;
    RDReportDocument* reopened = reopenedReport.document;
    // A document that deletes itself on closing would be deleted a second time by the destructor
    // above, so this has to be turned off before the document can be closed.
    reopened->m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened->OnOpenDocument(CString::FromUtf8(copy.string())));
    auto* reopenedFields = static_cast<RDFieldManager*>(reopened->getReportDefinition()->getFieldManager());
    RDPromptingVarFieldDefinition* secretAgain = reopenedFields->findPromptingVarFieldByName(u"Secret");
    RDPromptingVarFieldDefinition* yearAgain = reopenedFields->findPromptingVarFieldByName(u"Year");
    ASSERT_NE(secretAgain, nullptr);
    ASSERT_NE(yearAgain, nullptr);
    // The parameter itself is saved and found again by name; only its default values are left out.
    EXPECT_TRUE(secretAgain->getDefaultValues().empty());
    EXPECT_EQ(yearAgain->getDefaultValues().size(), 1u) << "other parameters keep their default values";
}

// The bytes `write` puts in an uncompressed record archive.
template <typename Write> std::string parameterRecordBytes(Write&& write)
{
    auto* file = new CSMemFile(1 << 10);
    CSRecordArchive archive(file, 0x700, 0);
    EXPECT_EQ(write(archive), 0u);
    // Flushed before the bytes are read, so that nothing still buffered in the archive is missing
    // from the result.
    EXPECT_EQ(archive.flush(), 0u);
    // The length is passed explicitly because records can hold zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(file->data()), file->getLength());
}

TEST_F(ParameterCurrentValuesTest, APasswordParametersRecordsHoldNoValue)
{
    RDPromptingVarFieldDefinition* secret = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"Secret", secret, RDFieldDefinition::StringType, u""), 0u);
    secret->addUse();
    ComPtr<IParameterFieldDefinition> secretFace;
    ASSERT_EQ(secret->queryProxyInterface(IID_IParameterFieldDefinition,
                  reinterpret_cast<void**>(secretFace.out())),
        S_OK);
    ParameterVariant word(u"Swordfish77");
    ParameterVariant missing = ParameterVariant::ofType(VT_ERROR);
    ASSERT_EQ(secretFace->AddDefaultValue(word.get()), S_OK);
    ASSERT_EQ(secretFace->SetCurrentValue(word.get(), missing.get()), S_OK);
    // The data context's entry for the parameter, found by field number. Current values are stored
    // with this entry and default values with the field, so both records have to be searched.
    DSPromptingVarValue* entry = nullptr;
    ASSERT_EQ(CMParameterContext::findEntry(*document, secret->getNumber(), IID_IParameterFieldDefinition, entry), S_OK);
    ASSERT_NE(entry, nullptr);
    const auto storeField = [&](CSRecordArchive& archive) { return secret->store(archive); };
    // Captures `entry` by reference, so after the second findEntry below the same lambda stores
    // the entry found then.
    const auto storeEntry = [&](CSRecordArchive& archive) { return entry->store(archive); };
    // Finding the word before the mask is set proves that the search can see it in the stored
    // bytes. Without these two checks, not finding it later would prove nothing.
    EXPECT_NE(parameterRecordBytes(storeField).find("Swordfish77"), std::string::npos) << "a plain parameter's value";
    EXPECT_NE(parameterRecordBytes(storeEntry).find("Swordfish77"), std::string::npos);

    BSTR mask = SysAllocString(u"Password");
    ASSERT_EQ(secretFace->put_EditMask(mask), S_OK);
    SysFreeString(mask);
    // Looked up again after the mask change, so the pointer fetched before it is not relied on.
    ASSERT_EQ(CMParameterContext::findEntry(*document, secret->getNumber(), IID_IParameterFieldDefinition, entry), S_OK);
    ASSERT_NE(entry, nullptr);
    // Set once more under the mask, so the entry surely holds a value when it is stored. The word
    // must then be missing because storing leaves it out, not because there was none to write.
    ASSERT_EQ(secretFace->SetCurrentValue(word.get(), missing.get()), S_OK);
    EXPECT_EQ(entry->getNumberOfValues(), 1) << "the run has it";
    EXPECT_EQ(parameterRecordBytes(storeField).find("Swordfish77"), std::string::npos);
    EXPECT_EQ(parameterRecordBytes(storeEntry).find("Swordfish77"), std::string::npos);
}

// The customers report, whose orders subreport takes its parameter from a
// link on the customer.
class LinkedParameterCurrentValuesTest : public DesignerReportFixture {
protected:
    // The name is set in the constructor because gtest builds the fixture before it calls SetUp.
    LinkedParameterCurrentValuesTest() { sampleName = "customer-orders.rpt"; }
};

TEST_F(LinkedParameterCurrentValuesTest, ASubreportParameterFedByALinkNeedsNoCurrentValue)
{
    // This fixture does not derive from ParameterCurrentValuesTest, so the proxy that one installs
    // in SetUp is installed here.
    RDPromptingVarFieldDefinitionProxy::install();
    // A subreport is a document of its own with its own field manager, so its parameters are not
    // looked up through the main report's.
    RDReportDocument* orders = document->findSubreportDocumentByName(u"Orders");
    ASSERT_NE(orders, nullptr);
    auto* subFields = static_cast<RDFieldManager*>(orders->getReportDefinition()->getFieldManager());
    RDPromptingVarFieldDefinition* linked = subFields->findPromptingVarFieldByName(u"Pm-customers.customer_id");
    ASSERT_NE(linked, nullptr);
    // The parameter is in use and the test gives it no value, which would normally mean it needs
    // one. The link alone has to make the answer below VARIANT_FALSE.
    ASSERT_NE(linked->getUseCount(), 0) << "the subreport's selection uses it";
    ComPtr<IParameterFieldDefinition> linkedFace;
    ASSERT_EQ(linked->queryProxyInterface(IID_IParameterFieldDefinition, reinterpret_cast<void**>(linkedFace.out())),
        S_OK);
    // Starts as the opposite of the expected answer, so the getter must write it.
    VARIANT_BOOL needs = VARIANT_TRUE;
    ASSERT_EQ(linkedFace->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, VARIANT_FALSE);
    BSTR name = nullptr;
    ASSERT_EQ(linkedFace->get_ReportName(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"Orders");
    SysFreeString(name);

    // Without its link it is asked for like any parameter.
    RDSubreportPromptingVarLinkObject* links = document->getReportDefinition()->getLinkObject(orders);
    ASSERT_NE(links, nullptr);
    links->removeAll();
    // The same interface pointer now gives the other answer, so the need is worked out from the
    // links at each call and not remembered from the first one.
    ASSERT_EQ(linkedFace->get_NeedsCurrentValue(&needs), S_OK);
    EXPECT_EQ(needs, VARIANT_TRUE);
}

} // namespace
