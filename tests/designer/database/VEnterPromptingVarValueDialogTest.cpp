// The parameter prompt as a person meets it: values typed and ranges
// entered through the driver, refusals that keep the dialog open, the
// pickers of a date-time parameter, and what OK and Cancel leave in the
// caller's records.
#include "designer/database/PromptForParameterValues.h"

#include "designer/database/PromptValueText.h"
#include "designer/database/VEnterPromptingVarValueDialog.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// The dialog's pickers as shown when OK is pressed.
class PromptDialogTestWindow : public VEnterPromptingVarValueDialog {
public:
    using VEnterPromptingVarValueDialog::VEnterPromptingVarValueDialog;
    // The visibility flags are read before the base OnOK runs, because a successful OK ends the
    // dialog and its controls could no longer be asked. Index 0 picks the first control of each
    // array.
    void OnOK() override
    {
        datePickerShown = ::IsWindowVisible(::GetDlgItem(m_hWnd, DatePickers[0])) != FALSE;
        timePickerShown = ::IsWindowVisible(::GetDlgItem(m_hWnd, TimePickers[0])) != FALSE;
        editShown = ::IsWindowVisible(::GetDlgItem(m_hWnd, Edits[0])) != FALSE;
        VEnterPromptingVarValueDialog::OnOK();
    }
    bool datePickerShown = false;
    bool timePickerShown = false;
    // Starts true, the opposite of what the date-time test expects, so that test cannot pass
    // unless OnOK really ran. The two picker flags start false for the same reason.
    bool editShown = true;
};

// A test declares its parameters, sets their options and then calls prompt, which makes the
// records. The records outlive a prompt, so a later prompt in the same test starts from what the
// earlier one left.
class VEnterPromptingVarValueDialogTest : public reporttest::ReportTest {
protected:
    // Registers a new field under the next free id and remembers it for makeRecords. Set options
    // on the returned field before the first prompt, since its record is made there.
    RDPromptingVarFieldDefinition* parameter(const char16_t* name, int32_t type)
    {
        auto* field = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextId++, type);
        EXPECT_TRUE(m_report.fields->addField(field));
        m_fields.push_back(field);
        return field;
    }
    // The records of the parameters, made once their options are set (a record lets go of a changed field).
    void makeRecords()
    {
        // Starting at the number of records already made lets a second prompt reuse them, values
        // included, and adds records just for parameters declared since.
        for (size_t i = m_records.size(); i < m_fields.size(); ++i) {
            m_records.push_back(std::make_unique<DSPromptingVarValue>(m_fields[i]));
            m_pointers.push_back(m_records.back().get());
        }
    }
    // Plays the steps against the real prompt and returns its result, 1 after OK and 0 after
    // Cancel in these tests. The script has to end with a step that closes the dialog.
    int32_t prompt(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        makeRecords();
        // The driver is a local object, so the previous event source must be put back before
        // returning; otherwise the global source would point at a destroyed driver.
        EventSource* previous = SetEventSource(&driver);
        const int32_t result = PromptForParameterValues(nullptr, m_report.document, m_pointers, 1, nullptr);
        SetEventSource(previous);
        return result;
    }
    // Writes discrete values first, then ranges with their flag byte, with no separator between
    // entries. An empty string therefore means that the record holds neither.
    std::string valueOf(size_t index) const
    {
        const DSPromptingVarValue& record = *m_records[index];
        const int32_t type = record.getFieldDefinition()->getValueType();
        std::string text;
        for (int32_t i = 0; i < record.getNumberOfValues(); ++i)
            text += PromptValueText(type, *record.getNthDiscreteValue(i)).ToUtf8();
        const PromptValue *start = nullptr, *end = nullptr;
        uint8_t flags = 0;
        // No count is needed: getNthRange returns false past the last range and that ends the
        // loop.
        for (int32_t i = 0; record.getNthRange(i, start, end, flags); ++i)
            text += "[" + PromptValueText(type, *start).ToUtf8() + "," + PromptValueText(type, *end).ToUtf8() + "]"
                + std::to_string(flags);
        return text;
    }

    FormatDialogResources m_resources;
    reporttest::TestReport m_report;
    uint16_t m_nextId = 1500;
    std::vector<RDPromptingVarFieldDefinition*> m_fields;
    std::vector<std::unique_ptr<DSPromptingVarValue>> m_records;
    // Borrowed pointers into m_records, in the same order. The unique_ptr elements keep the
    // records in place when that vector grows.
    std::vector<DSPromptingVarValue*> m_pointers;
};

TEST_F(VEnterPromptingVarValueDialogTest, TypedValuesComeBackAfterOkAndCancelLeavesTheRecords)
{
    parameter(u"Year", 6);
    RDPromptingVarFieldDefinition* span = parameter(u"Span", 6);
    span->setDiscreteOrRangeKind(0, 1, 0);
    const std::string steps = ReplaceEditText(17806, "2022") + "pick 17588 Span\n" + ReplaceEditText(17807, "3")
        + ReplaceEditText(17808, "8") + "click 17558\n";
    // Cancel runs first, while the records are still empty. The same steps are then replayed with
    // OK, so the closing click is the sole difference between the two results.
    EXPECT_EQ(prompt(steps + "click 2\n"), 0);
    EXPECT_EQ(valueOf(0), "");
    EXPECT_EQ(valueOf(1), "") << "Cancel after values were entered leaves the records";
    EXPECT_FALSE(m_records[0]->hasValue());

    EXPECT_EQ(prompt(steps + "click 1\n"), 1);
    EXPECT_EQ(valueOf(0), "2,022.00");
    // A range with both ends included carries flag byte 3. Clearing the end's box takes away 1 and
    // leaves 2, the start's part.
    EXPECT_EQ(valueOf(1), "[3.00,8.00]2") << "the end's Include value box cleared";
    EXPECT_TRUE(ShownMessageTexts().empty());
}

TEST_F(VEnterPromptingVarValueDialogTest, AStartAboveTheEndIsRefusedAndTheDialogStaysOpen)
{
    RDPromptingVarFieldDefinition* span = parameter(u"Span", 6);
    span->setDiscreteOrRangeKind(0, 1, 0);
    // The second click is needed because the refused OK leaves the dialog open. The result 0 comes
    // from that Cancel, not from the refusal.
    EXPECT_EQ(prompt(ReplaceEditText(17807, "9") + ReplaceEditText(17808, "5") + "click 1\nclick 2\n"), 0);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"The minimum cannot be larger than the maximum."});
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Enter Parameter Values");
    EXPECT_EQ(valueOf(0), "");
}

TEST_F(VEnterPromptingVarValueDialogTest, ADateTimeParameterShowsBothPickersAndTakesTheirValue)
{
    parameter(u"When", 15);
    makeRecords();
    // The model is built directly rather than through prompt so that its today and time are fixed:
    // a leap day and 3600.
    VEnterPromptingVarValueModel model(m_report.document, m_pointers, DateToDayNumber(2024, 2, 29), 3600);
    PromptDialogTestWindow dialog(nullptr, model);
    // Up steps the date picker's year: 29 February becomes the 28th of a year without it.
    EXPECT_EQ(RunFormatDialog(dialog, "click 17399\nkey Up\nclick 1\n"), IDOK);
    EXPECT_TRUE(dialog.datePickerShown);
    EXPECT_TRUE(dialog.timePickerShown);
    EXPECT_FALSE(dialog.editShown);
    // Running the dialog directly leaves its result in the model, so the test itself has to copy
    // it into the records before reading them.
    model.copyBack(m_pointers);
    const PromptValue* value = m_records[0]->getNthDiscreteValue(0);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->integer, DateToDayNumber(2025, 2, 28));
    EXPECT_EQ(value->timePart, 3600);
}

TEST_F(VEnterPromptingVarValueDialogTest, AMaskedStringWithoutAValueCannotBeConfirmed)
{
    RDPromptingVarFieldDefinition* code = parameter(u"Code", 11);
    ASSERT_TRUE(code->setEditMask(u"000"));
    EXPECT_EQ(prompt("click 1\nclick 2\n"), 0);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"You must enter a value for this field."});
    // The cancelled first prompt left the record empty, so this run shows that the same record
    // accepts a text that fills the mask.
    EXPECT_EQ(prompt(ReplaceEditText(17806, "123") + "click 1\n"), 1);
    EXPECT_EQ(valueOf(0), "123");
}

} // namespace
