/*
 * Checks the registry entries that let an automation class be found by its class id and by its two
 * program ids, and their removal. The fixture's tests work in a ScratchRegistry and register one
 * sample class, then read the keys back by their literal paths. Removal runs in two stages: the
 * class key goes first, and the program ids follow only if that key went as a whole. Tests for the
 * text form of a GUID and for deleting a nested key tree cover the helpers.
 */
#include "foundation/module/AutomationRegistration.h"

#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using registrytest::exists;
using registrytest::text;

constexpr CLSID ReportClass = {0x2CBAC91F, 0x12BC, 0x4788, {0xB9, 0xB1, 0x37, 0x2A, 0xDB, 0xD2, 0xC4, 0x2F}};
constexpr GUID Library = {0x503842AD, 0x32DC, 0x4323, {0x98, 0x26, 0xA6, 0x9C, 0x8B, 0x08, 0x12, 0x44}};
// The text form of ReportClass. The two must change together, since the tests register with one
// and look up with the other.
const std::u16string ClassKey = u"CLSID\\{2CBAC91F-12BC-4788-B9B1-372ADBD2C42F}";

class AutomationRegistrationTest : public ::testing::Test {
protected:
    static bool registerReport()
    {
        // The version is added to the second program id, which gives LumoraDesignRunTime.Report
        // and LumoraDesignRunTime.Report.10.
        return RegisterAutomationObject(u"LumoraDesignRunTime", u"Report", u"10", Library, ReportClass);
    }

    static std::u16string modulePath() { return GetModulePath(AfxGetInstanceHandle()); }

    TestModule m_module;
    ScratchRegistry m_registry;
};

TEST(GuidText, IsBracedUpperCaseHexadecimal)
{
    // Parts with leading zeros check the padding: 0x0a1b2c3d becomes 0A1B2C3D and the byte 0x01
    // stays 01. The first two of the eight bytes form the fourth group, 8C9D.
    constexpr GUID guid = {0x0a1b2c3d, 0x4e5f, 0x6a7b, {0x8c, 0x9d, 0xae, 0xbf, 0x01, 0x02, 0x03, 0xf4}};
    EXPECT_EQ(GuidText(guid), u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBF010203F4}");
    EXPECT_EQ(GuidText(GUID_NULL), u"{00000000-0000-0000-0000-000000000000}");
}

TEST_F(AutomationRegistrationTest, WritesEveryEntryOfTheObject)
{
    ASSERT_TRUE(registerReport());
    struct Entry {
        std::u16string key;
        // Null selects the default value of the key.
        const char16_t* value;
        std::u16string data;
    };
    const Entry entries[] = {
        {ClassKey, nullptr, u"Report Object"},
        {ClassKey + u"\\InprocServer32", nullptr, modulePath()},
        {ClassKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {u"LumoraDesignRunTime.Report", nullptr, u"Report Object"},
        {u"LumoraDesignRunTime.Report\\CLSID", nullptr, u"{2CBAC91F-12BC-4788-B9B1-372ADBD2C42F}"},
        {u"LumoraDesignRunTime.Report\\CurVer", nullptr, u"LumoraDesignRunTime.Report.10"},
        {u"LumoraDesignRunTime.Report.10", nullptr, u"Report Object"},
        {u"LumoraDesignRunTime.Report.10\\CLSID", nullptr, u"{2CBAC91F-12BC-4788-B9B1-372ADBD2C42F}"},
        {ClassKey + u"\\VersionIndependentProgID", nullptr, u"LumoraDesignRunTime.Report"},
        {ClassKey + u"\\ProgID", nullptr, u"LumoraDesignRunTime.Report.10"},
        {ClassKey + u"\\TypeLib", nullptr, u"{503842AD-32DC-4323-9826-A69C8B081244}"},
    };
    for (const Entry& entry : entries) {
        // Names the key in a failure message. Copying character by character is enough because the
        // keys are plain ASCII.
        SCOPED_TRACE(std::string(entry.key.begin(), entry.key.end()));
        EXPECT_EQ(text(HKEY_CLASSES_ROOT, entry.key, entry.value), entry.data);
    }
    // HKEY_CLASSES_ROOT is the machine's Software\Classes.
    EXPECT_EQ(text(HKEY_LOCAL_MACHINE, u"Software\\Classes\\" + ClassKey + u"\\ProgID"),
        u"LumoraDesignRunTime.Report.10");
}

TEST_F(AutomationRegistrationTest, RegisteringAgainReplacesTheClassKey)
{
    ASSERT_TRUE(registerReport());
    // Registration does not write this subkey, so its absence afterwards shows that the class key
    // was deleted and rebuilt, not just written over.
    ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, ClassKey + u"\\Stale", nullptr, u"left over"));
    ASSERT_TRUE(registerReport());
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, ClassKey + u"\\Stale"));
    EXPECT_EQ(registrytest::subKeys(HKEY_CLASSES_ROOT, ClassKey),
        (std::vector<std::u16string>{u"InprocServer32", u"ProgID", u"TypeLib", u"VersionIndependentProgID"}));
    EXPECT_EQ(registrytest::subKeys(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report"),
        (std::vector<std::u16string>{u"CLSID", u"CurVer"}));
}

TEST_F(AutomationRegistrationTest, UnregisteringRemovesTheClassAndBothProgIds)
{
    ASSERT_TRUE(registerReport());
    EXPECT_TRUE(UnregisterAutomationObject(u"LumoraDesignRunTime", u"Report", u"10", ReportClass));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, ClassKey));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report"));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report.10"));
    // The CLSID parent is shared with other classes and has to survive.
    EXPECT_TRUE(exists(HKEY_CLASSES_ROOT, u"CLSID"));
}

TEST_F(AutomationRegistrationTest, ASixteenBitServerKeepsTheClassKeyAndTheProgIds)
{
    ASSERT_TRUE(registerReport());
    // An InprocServer subkey beside InprocServer32 marks a second, 16-bit server. Removing the
    // class must then take away InprocServer32 alone.
    ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, ClassKey + u"\\InprocServer", nullptr, u"old16.dll"));
    // Starts with the opposite of the expected answer, so the check shows that the call really
    // sets it.
    bool wholeKeyRemoved = true;
    EXPECT_TRUE(UnregisterClassKey(ReportClass, wholeKeyRemoved));
    EXPECT_FALSE(wholeKeyRemoved);
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, ClassKey + u"\\InprocServer32"));
    EXPECT_TRUE(exists(HKEY_CLASSES_ROOT, ClassKey + u"\\InprocServer"));

    // Puts InprocServer32 back, so that the call for the whole object has something to remove. The
    // ProgID subkey must survive this step as well, as the check below shows.
    ASSERT_TRUE(RegisterClassKey(u"Report", ReportClass));
    EXPECT_TRUE(UnregisterAutomationObject(u"LumoraDesignRunTime", u"Report", u"10", ReportClass));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, ClassKey + u"\\ProgID"), u"LumoraDesignRunTime.Report.10");
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report\\CurVer"), u"LumoraDesignRunTime.Report.10");
}

// Without a class key the first stage fails, and the program ids are then left alone, even one
// that exists.
TEST_F(AutomationRegistrationTest, UnregisteringWhatIsNotRegisteredFailsAndKeepsTheProgIds)
{
    ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report", nullptr, u"kept"));
    bool wholeKeyRemoved = false;
    EXPECT_FALSE(UnregisterClassKey(ReportClass, wholeKeyRemoved));
    EXPECT_FALSE(UnregisterAutomationObject(u"LumoraDesignRunTime", u"Report", u"10", ReportClass));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, u"LumoraDesignRunTime.Report"), u"kept");
}

TEST_F(AutomationRegistrationTest, AProgIdTooLongForItsBufferIsRefusedBeforeAnythingIsWritten)
{
    // With the 19 characters of the library name and the dot, the program id would be 276
    // characters long.
    const std::u16string longName(256, u'N');
    EXPECT_FALSE(RegisterAutomationObject(u"LumoraDesignRunTime", longName.c_str(), u"10", Library, ReportClass));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, ClassKey));
}

TEST_F(AutomationRegistrationTest, DeletesANestedTree)
{
    // Creates branches of different depth, with a sibling outside the tree that must stay.
    for (const char16_t* path : {u"Tree\\A\\B\\C", u"Tree\\A\\D", u"Tree\\E", u"Other"})
        ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, path, u"v", u"x"));
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CLASSES_ROOT, u"Tree"));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, u"Tree"));
    EXPECT_TRUE(exists(HKEY_CLASSES_ROOT, u"Other"));
    // The tree is gone by now, and deleting a missing key counts as a failure.
    EXPECT_FALSE(DeleteRegistryTree(HKEY_CLASSES_ROOT, u"Tree"));
}

} // namespace
