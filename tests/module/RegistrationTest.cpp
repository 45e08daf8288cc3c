// Registering the module's objects and type library, and removing them.
#include "tests/module/LoadedModule.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using registrytest::exists;
using registrytest::text;

// The bytes of the path are widened one by one, which gives the right UTF-16 text for an ASCII
// path. The registered server path and the type library's file are compared with it.
const std::u16string ModulePath = [] {
    const std::string path = LUMORA_MODULE_FILE;
    return std::u16string(path.begin(), path.end());
}();

struct Object {
    const char16_t* name;
    const char16_t* clsid;
};

// Each name gives the programmatic identifiers and default texts expected for its class, and each
// CLSID the class key. An object added to the module is checked only once it has a row here.
const Object objects[] = {
    {u"Report", u"{2CBAC91F-12BC-4788-B9B1-372ADBD2C42F}"},
    {u"Application", u"{345C2FC6-3064-4299-9795-9C4ACA4A97C1}"},
    {u"ParameterValue", u"{56457D62-58C5-45B1-BBEF-049857B3C17F}"},
    {u"ParameterValues", u"{B7539C93-F935-41C2-9802-A4C4538BD4DE}"},
    {u"ParameterValueInfo", u"{837AFA08-C064-491E-89ED-540E3C46C7B1}"},
    {u"ParameterValueInfos", u"{F0AFE85F-10B2-431F-9F84-29D514A4A0C7}"},
};

constexpr const char16_t* Library = u"{503842AD-32DC-4323-9826-A69C8B081244}";

std::string fileText(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are on disk, so two snapshots compare exactly. A file
    // that can't be opened yields an empty string.
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class RegistrationTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // What every machine has before any registration, and an entry of
        // another component that must survive.
        for (const char16_t* key : {u"CLSID", u"Interface", u"TypeLib"})
            ASSERT_TRUE(registrytest::createKey(HKEY_CLASSES_ROOT, key));
        // A null value name stands for the key's default value, here and in the reads below.
        ASSERT_TRUE(registrytest::setText(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32",
            nullptr, u"/usr/lib/other.so"));
        // This entry gives the user's hive something to lose, so comparing that hive later means
        // more than comparing two empty ones.
        ASSERT_TRUE(registrytest::setText(HKEY_CURRENT_USER, u"Software\\Other", u"Setting", u"kept"));
        // What the module's start sets in the registry of a host's process;
        // this program's module started before the test's registry was there.
        ASSERT_TRUE(registrytest::setText(HKEY_LOCAL_MACHINE,
            u"System\\CurrentControlSet\\Services\\EventLog\\Application\\Lumora_RDC", u"EventMessageFile", ModulePath));
    }

    std::string machineHive() const { return fileText(m_registry.path() / "hklm.reg"); }
    std::string userHive() const { return fileText(m_registry.path() / "hkcu.reg"); }

    // GoogleTest builds a new fixture for each test, and this member exists before SetUp runs, so
    // the entries written there go into this test's own registry.
    ScratchRegistry m_registry;
};

TEST_F(RegistrationTest, WritesTheKeysOfEveryObject)
{
    ASSERT_EQ(module.registerServer(), S_OK);
    for (const Object& object : objects) {
        const std::u16string name = object.name;
        const std::u16string classKey = u"CLSID\\" + std::u16string(object.clsid);
        const std::u16string progId = u"LumoraDesignRunTime." + name;
        // For the first row, progId is LumoraDesignRunTime.Report and versioned is
        // LumoraDesignRunTime.Report.10; CurVer leads from the former to the latter.
        const std::u16string versioned = progId + u".10";
        struct Entry {
            std::u16string key;
            const char16_t* value;
            std::u16string data;
        };
        const Entry entries[] = {
            {classKey, nullptr, name + u" Object"},
            {classKey + u"\\InprocServer32", nullptr, ModulePath},
            {classKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
            {progId, nullptr, name + u" Object"},
            {progId + u"\\CLSID", nullptr, object.clsid},
            {progId + u"\\CurVer", nullptr, versioned},
            {versioned, nullptr, name + u" Object"},
            {versioned + u"\\CLSID", nullptr, object.clsid},
            {classKey + u"\\VersionIndependentProgID", nullptr, progId},
            {classKey + u"\\ProgID", nullptr, versioned},
            {classKey + u"\\TypeLib", nullptr, Library},
        };
        for (const Entry& entry : entries) {
            // Names the key in a failure, since all the entries share one EXPECT. Narrowing the
            // text is lossless because the keys are ASCII.
            SCOPED_TRACE(std::string(entry.key.begin(), entry.key.end()));
            EXPECT_EQ(text(HKEY_CLASSES_ROOT, entry.key, entry.value), entry.data);
        }
    }
    // Type library versions are written in hexadecimal in the registry, so a.0 is version 10.0,
    // the same 10 that ends the versioned identifiers.
    const std::u16string version = u"TypeLib\\" + std::u16string(Library) + u"\\a.0";
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, version), u"LumoraDesignRunTime");
    const auto locales = registrytest::subKeys(HKEY_CLASSES_ROOT, version + u"\\0");
    // The name of the subkey is left open, but there must be exactly one. The assertion also
    // guards the access to locales[0] in the next check.
    ASSERT_EQ(locales.size(), 1u);
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, version + u"\\0\\" + locales[0]), ModulePath);
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, version + u"\\FLAGS"), u"0");
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, version + u"\\HELPDIR"), u"");
    const std::u16string events = u"Interface\\{5A1C0E02-7F3B-4C2D-9A61-2E8B4D07C93F}";
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, events), u"IReportEvent");
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, events + u"\\ProxyStubClsid32"), u"{00020424-0000-0000-C000-000000000046}");
    // The interface has to point at the same library and the same a.0 version as the TypeLib key
    // checked above, or the two entries would not belong together.
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, events + u"\\TypeLib"), Library);
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, events + u"\\TypeLib", u"Version"), u"a.0");
    ASSERT_EQ(module.unregisterServer(), S_OK);
}

TEST_F(RegistrationTest, UnregisteringLeavesTheRegistryAsItWas)
{
    // The snapshots are taken after SetUp, so they hold the other component's entries as well as
    // the bare keys.
    const std::string machine = machineHive();
    const std::string user = userHive();
    ASSERT_FALSE(machine.empty());
    ASSERT_EQ(module.registerServer(), S_OK);
    // Shows that registering reaches this file. Without it, the equality after unregistering could
    // hold merely because nothing had been written.
    ASSERT_NE(machineHive(), machine);
    ASSERT_EQ(module.registerServer(), S_OK) << "registering twice replaces the keys";
    // One call has to undo two registrations; anything the second one added beyond the first would
    // show up in the comparison.
    ASSERT_EQ(module.unregisterServer(), S_OK);
    EXPECT_EQ(machineHive(), machine);
    EXPECT_EQ(userHive(), user);
    EXPECT_TRUE(exists(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32"));
}

} // namespace
