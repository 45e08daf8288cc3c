// A logon page's generated controls used as a person would: labels take a
// mnemonic no other control of the sheet has; the focus lands on the first
// control still needing input; a secret is stored only once typed into;
// check boxes write -1 and only on a boolean; an editable combo shows a
// value it does not list; control updates set, show and enable; a tab with
// a request handler builds its controls from the engine's answer.
#include "designer/database/DbControl.h"

#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;

// Plays scripted keys and clicks against one page of the logon sheet, then compares what the page
// showed with what the properties hold. The tests build a description and pass it to run(), where
// a click names a window id: for a page's control that is its zero-based place in the tab, while 2
// is Cancel and 12325 is Finish. Either of those two records a look before the sheet acts on it,
// so looks[0] is the page as the user left it. Engine answers have to be scripted before run(),
// because activating a page can already send a request.
class DbLogonPageTest : public DbLogonFixture {
protected:
    // The caption is an item of the description and not a page, so the tab built here is page(0)
    // of the sheet. The -1 marks it as shown.
    ComPtr<IQECollection> oneTab(const std::vector<ComPtr<IQEProperty>>& properties)
    {
        return collection({text(LogonPropInfo::DialogCaption, u"Logon"), tab(u"Connection", -1, properties)});
    }
    // Request 5 answers `updates` (once; later requests nothing).
    void answerOnce(std::vector<ComPtr<IQEProperty>> updates)
    {
        // The lambda holds the updates by value, so they outlive the caller's vector, and it is
        // mutable because `used` has to survive from one request to the next.
        memory->scriptLogonAnswer([updates, used = false](const MemoryConnection::LogonRequest& request) mutable
                                  -> IQECollection* {
            // A request with another code returns before `used` is set, so it does not use up the
            // answer.
            if (request.code != 5 || used)
                return nullptr;
            used = true;
            return collection(updates).handOut();
        });
    }
};

TEST_F(DbLogonPageTest, LabelsTakeAMnemonicNoOtherControlHas)
{
    // Labels pick in order, each taking the first letter still free. Source takes S, so Server
    // moves on to e. "%%" and "--" have no letter to mark, so a letter of the property's name is
    // appended in brackets: P from Pwd, D from Dash. Plain has no caption and shows its name; its
    // P went to Pwd, which leaves l.
    ComPtr<IQECollection> description = oneTab({text(u"Src", u"", u"Source"), text(u"Srv", u"", u"Server"),
        text(u"Pwd", u"", u"%%"), text(u"Dash", u"", u"--"), text(u"Plain", u"")});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 2\n"), DbLogonSheetCancelled);
    ASSERT_EQ(sheet.looks.size(), 1u);
    EXPECT_EQ(textsOf(sheet.looks[0], u"Static"),
        (std::vector<CString>{u"&Source:", u"S&erver:", u"%%(&P):", u"--(&D):", u"P&lain:"}));
    // The set holds capitals: the marked e of "S&erver:" is found here as E, and the l of
    // "P&lain:" as L.
    const std::set<char16_t>& used = sheet.page(0)->usedMnemonics();
    EXPECT_TRUE(used.count(u'F')) << "Finish keeps its F";
    EXPECT_TRUE(used.count(u'S') && used.count(u'E') && used.count(u'P') && used.count(u'L'));
}

TEST_F(DbLogonPageTest, TheFocusLandsOnTheFirstControlStillNeedingInput)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> values;
        // The property the typed key reaches.
        size_t typedInto;
    };
    // The second property is a read-only edit, passed over though empty.
    const Case cases[] = {
        {"first empty", {u"db1", u"", u"", u""}, 2},
        {"all filled", {u"db1", u"", u"ann", u"x"}, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Built anew for each case, since Finish writes the typed text into these objects.
        std::vector<ComPtr<IQEProperty>> properties;
        for (size_t index = 0; index < entry.values.size(); ++index)
            properties.push_back(text(u"P" + std::u16string(1, static_cast<char16_t>(u'a' + index)), entry.values[index],
                u"", index == 1 ? LogonOptionReadOnly : 0));
        DbLogonSheetProbe sheet(connection(), CString());
        // End puts the caret behind the existing text before Z is typed, so "db1" becomes "db1Z".
        // Without it the result would depend on where the caret or selection stood when the focus
        // arrived.
        EXPECT_EQ(run(sheet, oneTab(properties).get(), "key End\ntype Z\nclick 12325\n"), DbLogonSheetFinished);
        for (size_t index = 0; index < properties.size(); ++index) {
            const CString expected = CString(entry.values[index]) + (index == entry.typedInto ? u"Z" : u"");
            EXPECT_EQ(heldText(properties[index].get()), expected) << index;
        }
    }
}

TEST_F(DbLogonPageTest, ASecretIsStoredOnlyOnceTypedInto)
{
    // The same property object goes through both runs, so the second starts from whatever the
    // first left in it.
    ComPtr<IQEProperty> password = text(u"Password", u"s3cret", u"", LogonOptionSecret);
    DbLogonSheetProbe untouched(connection(), CString());
    // The page is left and finished without a key in the password.
    EXPECT_EQ(run(untouched, oneTab({text(u"User", u"ann"), password}).get(), "click 12325\n"),
        DbLogonSheetFinished);
    ASSERT_EQ(untouched.looks.size(), 1u);
    // Id 1 is the password, the second property of the tab; User has id 0.
    const DbLogonSheetProbe::Shown* shown = shownWindow(untouched.looks[0], u"Edit", 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.IsEmpty()) << "a secret is never shown";
    EXPECT_EQ(heldText(password.get()), CString(u"s3cret"));

    DbLogonSheetProbe typed(connection(), CString());
    // User is already filled, so the keys go to the password without a click. The typed text
    // replaces the secret as a whole: the result is "n3w", not "s3cretn3w".
    EXPECT_EQ(run(typed, oneTab({text(u"User", u"ann"), password}).get(), "type n3w\nclick 12325\n"),
        DbLogonSheetFinished);
    EXPECT_EQ(heldText(password.get()), CString(u"n3w")) << "the focus was on the empty password";
}

TEST_F(DbLogonPageTest, CheckBoxesWriteMinusOneAndOnlyOnABoolean)
{
    ComPtr<IQEProperty> flag = boolean(u"Trusted", 0, u"Trusted");
    // Mode holds text, so clicking its control must leave "fast" as it is; a stored -1 would
    // destroy a value that was never a boolean.
    ComPtr<IQEProperty> notBoolean = control(text(u"Mode", u"fast"), 6);
    DbLogonSheetProbe sheet(connection(), CString());
    // The three edits take ids 0 to 2, which gives the flag 3 and Mode 4. A box in third place
    // would share id 2 with Cancel.
    EXPECT_EQ(run(sheet, oneTab({text(u"Host", u""), text(u"Port", u""), text(u"User", u""), flag, notBoolean}).get(),
                  "click 3\nclick 4\nclick 12325\n"),
        DbLogonSheetFinished);
    short value = 0;
    ASSERT_EQ(LogonPropertyAccess::getBoolValue(flag.get(), value), S_OK);
    // The flag starts at 0 and is clicked once. The value must be exactly -1, the VARIANT_TRUE of
    // COM, so a test for non-zero would be too weak.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(heldText(notBoolean.get()), CString(u"fast")) << "neither loaded nor stored";
    ASSERT_EQ(sheet.looks.size(), 1u);
    EXPECT_EQ(textsOf(sheet.looks[0], u"Button")[0], CString(u"&Trusted:")) << "the label is the box's text";
}

TEST_F(DbLogonPageTest, AnEditableComboShowsAValueItDoesNotList)
{
    ComPtr<IQEProperty> editable = with(control(text(u"Db", u"gamma"), 5), {list(LogonPropInfo::ListValues, {u"beta",
        u"alpha", u"Alpha"})});
    // "al" is not an item itself but the beginning of "alpha", which is therefore selected. Finish
    // then stores the full item, so the property changes although the user touched nothing.
    ComPtr<IQEProperty> fixed = with(control(text(u"Kind", u"al"), 4), {list(LogonPropInfo::ListValues, {u"beta",
        u"alpha"})});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, oneTab({editable, fixed}).get(), "click 12325\n"), DbLogonSheetFinished);
    ASSERT_EQ(sheet.looks.size(), 1u);
    // The combo of type 5 keeps "gamma", which its list lacks, while the one of type 4 shows an
    // item of its list.
    EXPECT_EQ(textsOf(sheet.looks[0], u"ComboBox"), (std::vector<CString>{u"gamma", u"alpha"}));
    auto* combo = dynamic_cast<DbComboBox*>(sheet.page(0)->control(0));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(heldText(fixed.get()), CString(u"alpha")) << "the first item beginning with the value";
    EXPECT_EQ(heldText(editable.get()), CString(u"gamma"));
}

TEST_F(DbLogonPageTest, ControlUpdatesSetShowAndEnableTheControlTheyName)
{
    ComPtr<IQEProperty> host = text(u"Host", u"db1");
    ComPtr<IQEProperty> user = text(u"User", u"ann");
    ComPtr<IQEProperty> port = text(u"Port", u"1");
    ComPtr<IQEProperty> choices = with(control(text(u"Db", u"b"), 3), {list(LogonPropInfo::ListValues, {u"a", u"b"}),
        number(LogonPropInfo::RequestHandler, 9)});
    // Five updates in one answer, applied to controls by property name: Host gets a value, User is
    // hidden, Port is disabled but stays visible, Db is offered a value outside its list, and
    // Nobody matches no control and must not disturb the others.
    answerOnce({update(u"Host", LogonUpdateValue, text(u"", u"db9")), update(u"User", LogonUpdateShow, boolean(u"", 0)),
        update(u"Port", LogonUpdateEnable, boolean(u"", 0)), update(u"Db", LogonUpdateValue, text(u"", u"zzz")),
        update(u"Nobody", LogonUpdateValue, text(u"", u"x"))});
    DbLogonSheetProbe sheet(connection(), CString());
    // Go has id 4 and carries request 5, so "click 4" is what fetches the updates.
    EXPECT_EQ(run(sheet, oneTab({host, user, port, choices, control(text(u"Go", u""), 10, 5)}).get(),
                  "click 4\nclick 12325\n"),
        DbLogonSheetFinished);
    ASSERT_EQ(sheet.looks.size(), 1u);
    const DbLogonSheetProbe::Look& look = sheet.looks[0];
    EXPECT_EQ(shownWindow(look, u"Edit", 0)->text, CString(u"db9"));
    EXPECT_FALSE(shownWindow(look, u"Edit", 1)->visible);
    EXPECT_TRUE(shownWindow(look, u"Edit", 2)->visible);
    EXPECT_FALSE(shownWindow(look, u"Edit", 2)->enabled);
    // The labels go with their controls (the second and third labels).
    std::vector<const DbLogonSheetProbe::Shown*> labels;
    for (const DbLogonSheetProbe::Shown& window : look.windows)
        if (window.className == u"Static")
            labels.push_back(&window);
    // Five controls but four labels, because the button has no Static of its own. The order is
    // Host, User, Port, Db, so labels[1] belongs to the hidden edit and labels[2] to the disabled
    // one.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_FALSE(labels[1]->visible);
    EXPECT_FALSE(labels[2]->enabled);
    EXPECT_EQ(heldText(host.get()), CString(u"db9"));
    // The list's value matched nothing: no request of its own (the list's handler is 9).
    ASSERT_EQ(memory->logonRequests().size(), 1u);
    EXPECT_EQ(memory->logonRequests()[0].code, 5);
    // "zzz" is neither "a" nor "b", so the earlier selection stays and Finish stores it again.
    EXPECT_EQ(heldText(choices.get()), CString(u"b"));
}

TEST_F(DbLogonPageTest, AComboTakesTheChoicesAnUpdateGivesIt)
{
    ComPtr<IQEProperty> combo = with(control(text(u"Db", u"old"), 4), {list(LogonPropInfo::ListValues, {u"old"})});
    // The new choices, then a value that only one of them begins with.
    answerOnce({update(u"Db", LogonUpdateChoices, list(u"", {u"sales", u"Stock", u"stock"})),
        update(u"Db", LogonUpdateValue, text(u"", u"st"))});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, oneTab({text(u"Host", u""), control(text(u"Go", u""), 10, 5), combo}).get(),
                  "click 1\nclick 12325\n"),
        DbLogonSheetFinished);
    EXPECT_EQ(heldText(combo.get()), CString(u"Stock")) << "a choice the engine gave, once whatever its case";
}

TEST_F(DbLogonPageTest, ACheckBoxSetByTheEngineReportsItsClick)
{
    ComPtr<IQEProperty> flag = with(boolean(u"Trusted", 0), {number(LogonPropInfo::RequestHandler, 7)});
    // The box's own request 7 gets no answer from this script, so setting the box leads to one
    // report and no further round.
    answerOnce({update(u"Trusted", LogonUpdateValue, boolean(u"", -1))});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, oneTab({text(u"Host", u""), control(text(u"Go", u""), 10, 5), flag}).get(),
                  "click 1\nclick 12325\n"),
        DbLogonSheetFinished);
    // Code and message are kept in the order sent, because the test is about that order: the user
    // never clicks the box, yet two of the three requests come from it.
    std::vector<std::pair<LONG, std::u16string>> sent;
    for (const MemoryConnection::LogonRequest& request : memory->logonRequests())
        sent.emplace_back(request.code, request.message);
    // Activation reports the box's state, the button asks, the update reports the box's click.
    const std::vector<std::pair<LONG, std::u16string>> expected = {
        {7, LogonPropInfo::ButtonClick}, {5, LogonPropInfo::ButtonClick}, {7, LogonPropInfo::ButtonClick}};
    EXPECT_EQ(sent, expected);
    short value = 0;
    ASSERT_EQ(LogonPropertyAccess::getBoolValue(flag.get(), value), S_OK);
    EXPECT_EQ(value, -1);
}

TEST_F(DbLogonPageTest, AnEngineThatKeepsAskingIsFollowedOnlySoDeep)
{
    ComPtr<IQEProperty> flag = with(boolean(u"Trusted", 0), {number(LogonPropInfo::RequestHandler, 7)});
    // Every click of the box is answered by setting the box, which clicks it again.
    memory->scriptLogonAnswer([](const MemoryConnection::LogonRequest&) -> IQECollection* {
        return collection({update(u"Trusted", LogonUpdateValue, boolean(u"", -1))}).handOut();
    });
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, oneTab({text(u"Host", u""), flag}).get(), "click 12325\n"), DbLogonSheetFinished);
    // The activation's report and the answers to it, 16 deep.
    EXPECT_EQ(memory->logonRequests().size(), 16u);
}

TEST_F(DbLogonPageTest, ATabWithARequestHandlerBuildsFromTheEnginesAnswer)
{
    // The handler sits on the tab itself, so showing the page is enough to send request 5, with no
    // button involved.
    ComPtr<IQEProperty> dynamicTab = with(tab(u"Connection", -1, {text(u"Old", u"")}),
        {number(LogonPropInfo::RequestHandler, 5)});
    ComPtr<IQECollection> description = collection({text(LogonPropInfo::DialogCaption, u"Logon"), dynamicTab});
    // The properties sit below the update's value, as a driver nests them.
    answerOnce({with(update(u"Connection", LogonUpdateTabProperties, with(text(u"", u""), {holder(
        {text(u"New1", u"a"), text(u"New2", u"")})})), {})});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 12325\n"), DbLogonSheetFinished);
    ASSERT_EQ(memory->logonRequests().size(), 1u);
    EXPECT_TRUE(memory->logonRequests()[0].message.empty()) << "an activation sends no message";
    ASSERT_EQ(sheet.looks.size(), 1u);
    // Exactly two labels, so the control for Old is gone. Next holds N; New1 takes e, which leaves
    // w for New2.
    EXPECT_EQ(textsOf(sheet.looks[0], u"Static"), (std::vector<CString>{u"N&ew1:", u"Ne&w2:"})) << "N is Next's";
    ComPtr<IQEProperty> holderNow;
    // The answer must also reach the description: the tab's own property list now contains New1,
    // not just the controls on the page.
    ASSERT_EQ(LogonPropertyAccess::findProperty(dynamicTab.get(), LogonPropInfo::TabProperties, holderNow.out(), false),
        S_OK);
    ComPtr<IQEProperty> first;
    EXPECT_EQ(LogonPropertyAccess::findProperty(holderNow.get(), u"New1", first.out(), false), S_OK);
}

} // namespace
