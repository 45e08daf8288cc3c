/*
 * Checks how the application module picks its resource library and help file, starts and ends,
 * keeps a state per thread and pumps messages. ModuleFolderTest gives each test its own folder,
 * registry and locale, and creates the module at the first call of module(), so a test prepares
 * files and settings first. The search tests compare two results: the refused paths in order,
 * collected by RefusedLibraries, and the title of the library that was kept. The pump tests watch
 * FolderModule's idle and filter hooks and a dispatch handler.
 */
#include "foundation/module/CSModule.h"

#include "foundation/module/CSDLL.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/kernel/Atoms.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/Threads.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/nls/Locale.h"
#include "platform/registry/Registry.h"
#include "platform/user/Messages.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/MadeStringTable.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The Italian fixture was built with another version, which the tests use to provoke a refusal.
constexpr uint32_t RequiredVersion = 0x0A000000;

// A module whose own file lies in a folder the test controls, with idle work
// and message filtering the pump tests can watch.
class FolderModule : public TestModule {
public:
    explicit FolderModule(HINSTANCE image, const char16_t* helpKey = u"")
    {
        // The search looks beside the module's own file, so this handle is what leads it into the
        // test's folder.
        m_hInstance = image;
        m_helpKey = helpKey;
    }

    BOOL OnIdle(LONG count) override
    {
        // The result tells whether more idle work is left. With idleTurns at 3, counts 0 and 1
        // return TRUE and count 2 returns FALSE, which makes three calls.
        idleCounts.push_back(count);
        if (postOnIdleTurn == count)
            PostThreadMessageW(GetCurrentThreadId(), 0x0401, 0, 0);
        return count + 1 < idleTurns;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        preTranslated.push_back(msg->message);
        // TRUE means the message is used up and must not be dispatched.
        return msg->message == consumedMessage;
    }
    BOOL onInitInstance() override { return initResult; }

    std::vector<LONG> idleCounts;
    LONG idleTurns = 1;
    // Idle counts start at 0, so -1 means that no message is posted.
    LONG postOnIdleTurn = -1;
    std::vector<UINT> preTranslated;
    UINT consumedMessage = 0x0500;
    BOOL initResult = TRUE;
};

// Global atoms do not belong to a test, so the destructor has to delete the atom, or it would
// steer the language search of later tests. Copying is ruled out because two owners would delete
// the atom twice.
class ScopedAtom {
public:
    explicit ScopedAtom(const char16_t* name) : m_atom(GlobalAddAtomW(name)) {}
    ~ScopedAtom() { GlobalDeleteAtom(m_atom); }
    ScopedAtom(const ScopedAtom&) = delete;
    ScopedAtom& operator=(const ScopedAtom&) = delete;

private:
    ATOM m_atom;
};

bool isResidentModule(const fs::path& library)
{
    // Asks without loading. The reference gained here is dropped at once, so that the question
    // does not keep the library resident.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::u16string resourceString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text.str();
}

// Records, in order, the path of every library a load refused: each refusal
// reports 14722 or 14721 with the path as its detail.
class RefusedLibraries {
public:
    // Hooks into the place where error records are created, which also catches refusals whose
    // record is replaced by a later one before the test could look.
    RefusedLibraries() : m_previous(SetErrorRecordAllocator(&record)) { active = this; }
    ~RefusedLibraries()
    {
        SetErrorRecordAllocator(m_previous);
        active = nullptr;
    }
    RefusedLibraries(const RefusedLibraries&) = delete;
    RefusedLibraries& operator=(const RefusedLibraries&) = delete;

    const std::vector<std::u16string>& paths() const { return m_paths; }

private:
    static CSErrorInfo* record(uint32_t code, CSErrorInfo* cause, const CString& text)
    {
        // A wrong version creates two records with the code DllUnusable, but just the outer one
        // carries the path. Leaving out empty texts therefore lists such a library once.
        if ((code == Status::DllNotLoaded || code == Status::DllUnusable) && !text.IsEmpty())
            active->m_paths.push_back(text.str());
        // Passes the call on, so that the record is still made and GetCurrentError works as usual.
        return active->m_previous(code, cause, text);
    }

    // The allocator is a plain function without a context argument, so it finds its object here.
    // Only one object may exist at a time.
    static inline RefusedLibraries* active = nullptr;
    ErrorRecordAllocator m_previous;
    std::vector<std::u16string> m_paths;
};

// A module beside which the test places exactly the libraries it wants, a
// registry of its own and the user's locale of its choice.
class ModuleFolderTest : public ::testing::Test {
protected:
    ModuleFolderTest()
    {
        // The folders and the registry variable have to be in place before a test writes a setting
        // or creates the module.
        fs::create_directories(moduleFolder());
        fs::create_directories(m_folder.path() / "registry");
        m_registryDir.emplace("LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str());
        setLocale("en_US.UTF-8");
        // Only a path and a string table are registered; the fixture creates no file of that name.
        // The table supplies the texts when no resource library is used.
        m_image = RegisterModuleImage(FromUtf8((moduleFolder() / "liblumdesign.so").string()), ModuleStringTable());
    }
    ~ModuleFolderTest() override
    {
        // The libraries are unloaded while the module still exists. The resource handle is cleared
        // afterwards because it may still name one of them.
        if (m_module)
            m_module->ExitInstance();
        m_module.reset();
        AfxSetResourceHandle(nullptr);
        MSG left;
        // The message queue belongs to the thread and outlives the test, so leftovers are removed
        // before the next test counts its messages.
        while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    fs::path moduleFolder() const { return m_folder.path() / "module"; }

    void setLocale(const char* name)
    {
        // Earlier overrides end first, so each new one starts from the surrounding environment and
        // not from the locale set before.
        m_lcAll.reset();
        m_lcMessages.reset();
        m_lang.reset();
        m_lcAll.emplace("LC_ALL", name);
        m_lcMessages.emplace("LC_MESSAGES", nullptr);
        m_lang.emplace("LANG", name);
    }

    // Copies the built fixture library `fixture` next to the module as `name`.
    void install(const char* fixture, const char* name = nullptr)
    {
        fs::copy_file(testpaths::resourceLibraryFolder() / (std::string(fixture) + ".so"),
                      moduleFolder() / (std::string(name ? name : fixture) + ".so"));
    }

    // The path the module asks for when it tries the library `name`.
    std::u16string candidate(const char* name) const { return FromUtf8((moduleFolder() / (std::string(name) + ".dll")).string()); }

    // Type and size are free so that tests can store malformed values; the overload below writes a
    // proper REG_DWORD.
    void setUILanguage(DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\VisualStudio\\9.0\\General", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"UILanguage", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void setUILanguage(DWORD language) { setUILanguage(REG_DWORD, &language, sizeof(language)); }

    FolderModule& module(const char16_t* helpKey = u"")
    {
        // The module is made once, so helpKey counts in the first call only.
        if (!m_module)
            m_module = std::make_unique<FolderModule>(m_image, helpKey);
        return *m_module;
    }

    // Language 0 means that none is given, and the search then asks for the atom.
    uint32_t search(LANGID language = 0) { return module().loadResourceDLL(u"lumdesign_res_", RequiredVersion, language); }

    // The title of the one library the search kept, empty when none.
    std::u16string loadedTitle()
    {
        const CSDLLArray& libraries = module().getDLLs();
        // More than one library also gives an empty title, so a test that expects a title checks
        // at the same time that no refused library stayed listed.
        if (libraries.getSize() != 1)
            return {};
        CString title;
        libraries.getDLL(0)->getFileTitle(title);
        // The library that was kept must also be the one that texts are loaded from.
        EXPECT_EQ(AfxGetResourceHandle(), libraries.getDLL(0)->getHandle());
        return title.str();
    }

    // The paths the module asks for when it tries the libraries `names`.
    std::vector<std::u16string> candidates(std::initializer_list<const char*> names) const
    {
        std::vector<std::u16string> paths;
        for (const char* name : names)
            paths.push_back(candidate(name));
        return paths;
    }
    const std::vector<std::u16string>& refused() const { return m_refused.paths(); }

    TemporaryFolder m_folder;
    // Optional because the values are set in the constructor body, after the folder exists, and
    // setLocale replaces them during a test.
    std::optional<ScopedEnvironment> m_registryDir;
    std::optional<ScopedEnvironment> m_lcAll;
    std::optional<ScopedEnvironment> m_lcMessages;
    std::optional<ScopedEnvironment> m_lang;
    HINSTANCE m_image = nullptr;
    std::unique_ptr<FolderModule> m_module;
    // Paths add up over the whole test, so a second search would extend the same list.
    RefusedLibraries m_refused;
};

// --- the resource-language search -----------------------------------------

struct XxCase {
    const char* locale;
    LANGID language;
};

class XxLibraryTest : public ModuleFolderTest, public ::testing::WithParamInterface<XxCase> {};

// Locale, registry setting and atom each point to a library that is installed, yet the xx library
// wins over them all. The module's language stays what the caller gave, 0 or 0x0407, since this
// library stands for no particular language.
TEST_P(XxLibraryTest, IsUsedWhateverTheLanguageAndKeepsTheGivenLanguage)
{
    setLocale(GetParam().locale);
    install("lumdesign_res_xx");
    install("lumdesign_res_deu");
    install("lumdesign_res_fr");
    // 0x040C is French (France), a competitor that must lose here.
    setUILanguage(0x040C);
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(GetParam().language), Status::Ok);
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_xx");
    EXPECT_EQ(module().getResourceLanguage(), GetParam().language);
    // The xx prefix in the text proves which library answered.
    EXPECT_EQ(resourceString(14594), u"xx: Memory full.");
}

INSTANTIATE_TEST_SUITE_P(Locales, XxLibraryTest,
                         ::testing::Values(XxCase{"de_DE.UTF-8", 0}, XxCase{"fr_FR.UTF-8", 0}, XxCase{"en_US.UTF-8", 0}, XxCase{"it_IT.UTF-8", 0},
                                           XxCase{"de_DE.UTF-8", 0x0407}));

// Both German names are installed and deu is taken without de being tried. The language becomes 7,
// the atom's own number, and not 0x0407.
TEST_F(ModuleFolderTest, AtomLanguageIsTriedWithThreeLettersFirst)
{
    install("lumdesign_res_deu");
    install("lumdesign_res_deu", "lumdesign_res_de");
    install("lumdesign_res_fr");
    setUILanguage(0x040C);
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_deu");
    EXPECT_EQ(module().getResourceLanguage(), 7);
    EXPECT_EQ(resourceString(14594), u"Speicher voll.");
}

// French libraries would be found through the registry setting and the locale, but the atom's
// second name still comes before them.
TEST_F(ModuleFolderTest, AtomLanguageFallsBackToTwoLetters)
{
    install("lumdesign_res_deu", "lumdesign_res_de");
    install("lumdesign_res_fr");
    setUILanguage(0x040C);
    setLocale("fr_FR.UTF-8");
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_deu"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_de");
    EXPECT_EQ(module().getResourceLanguage(), 7);
}

// The order shows in the list: xx, then deu and de for the atom, then fra for the setting 0x040C,
// whose second name fr is found. The Italian locale is not reached.
TEST_F(ModuleFolderTest, AtomLanguageIsTriedBeforeTheRegistrySetting)
{
    install("lumdesign_res_fr");
    setUILanguage(0x040C);
    setLocale("it_IT.UTF-8");
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_deu", "lumdesign_res_de", "lumdesign_res_fra"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
    EXPECT_EQ(module().getResourceLanguage(), 0x040C);
}

// The German library is installed and the atom exists, but no German name is tried once the caller
// gives a language.
TEST_F(ModuleFolderTest, GivenLanguageTakesThePlaceOfTheAtom)
{
    install("lumdesign_res_deu");
    install("lumdesign_res_fr");
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(0x040C), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_fra"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
    EXPECT_EQ(module().getResourceLanguage(), 0x040C);
}

// Atom 7 and the German locale lead to the same names, deu and de, which appear once in the list.
// With nothing found, the language falls back to 0x1009 and resources come from the module itself.
TEST_F(ModuleFolderTest, UserLanguageAlreadyTriedLastIsNotTriedAgain)
{
    setLocale("de_DE.UTF-8");
    ScopedAtom german(u"LMWLCID7");

    EXPECT_EQ(search(), Status::DllNotLoaded);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_deu", "lumdesign_res_de"}));
    EXPECT_TRUE(module().getDLLs().isEmpty());
    EXPECT_EQ(module().getResourceLanguage(), 0x1009);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

// The setting 0x0409 ends the search after enu and en. The French library for the user's locale is
// installed but must not be touched, and the module's built-in texts stay in use.
TEST_F(ModuleFolderTest, EnglishSettingEndsTheSearchWithoutAnEnglishLibrary)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    setUILanguage(0x0409);

    EXPECT_EQ(search(), Status::DllNotLoaded);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_enu", "lumdesign_res_en"}));
    EXPECT_TRUE(module().getDLLs().isEmpty());
    EXPECT_FALSE(isResidentModule(moduleFolder() / "lumdesign_res_fr.so"));
    EXPECT_EQ(module().getResourceLanguage(), 0x1009);
    EXPECT_EQ(resourceString(14594), u"Memory full.");
}

TEST_F(ModuleFolderTest, EnglishSettingUsesAnEnglishLibrary)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    // The German fixture under an English name: the search goes by file name and version, so the
    // language inside does not matter.
    install("lumdesign_res_deu", "lumdesign_res_enu");
    setUILanguage(0x0409);

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_enu");
    EXPECT_EQ(module().getResourceLanguage(), 0x0409);
}

// A setting other than English does not end the search: after deu and de it goes on with the
// user's fra and fr.
TEST_F(ModuleFolderTest, OtherSettingWithoutItsLibraryGoesOnToTheUserLanguage)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    setUILanguage(0x0407);

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_deu", "lumdesign_res_de", "lumdesign_res_fra"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
    EXPECT_EQ(module().getResourceLanguage(), 0x040C);
}

TEST_F(ModuleFolderTest, SettingOfAnotherTypeOrSizeIsIgnored)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    install("lumdesign_res_deu");
    const uint32_t german = 0x0407;
    // Four bytes is the right size, but the type is wrong. If the value were used, the German
    // library would be loaded.
    setUILanguage(REG_BINARY, &german, sizeof(german));
    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
}

TEST_F(ModuleFolderTest, ShortSettingIsIgnored)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    install("lumdesign_res_deu");
    // Read as a little-endian number these two bytes would be 0x0407, so accepting the short value
    // would again load the German library.
    const uint8_t shortValue[] = {0x07, 0x04};
    setUILanguage(REG_DWORD, shortValue, sizeof(shortValue));
    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
}

// With no atom and no setting, the user's language follows directly after xx.
TEST_F(ModuleFolderTest, UserLanguageIsTheLastStepAndItsLibraryTakesOver)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_fra"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
    EXPECT_EQ(module().getResourceLanguage(), 0x040C);
    EXPECT_EQ(resourceString(14594), u"Memoire pleine.");
    // Ids the library lacks still come from the module's own table.
    EXPECT_EQ(resourceString(14720), u"Lumora Reports: CS DLL Error");
}

TEST_F(ModuleFolderTest, ThreeLetterUserLibraryComesBeforeTheTwoLetterOne)
{
    setLocale("fr_FR.UTF-8");
    install("lumdesign_res_fr");
    // The title alone has to tell the two files apart, so any fixture of the right version will do
    // for the three-letter name.
    install("lumdesign_res_deu", "lumdesign_res_fra");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fra");
}

TEST_F(ModuleFolderTest, LibraryOfAnotherVersionIsUnloadedAndTheNextCandidateTried)
{
    setLocale("fr_FR.UTF-8");
    // The Italian fixture has version 0x09000000, not the required 0x0A000000. It is loaded under
    // the first name tried, refused, and must be unloaded before the search goes on to the French
    // names.
    install("lumdesign_res_it", "lumdesign_res_xx");
    install("lumdesign_res_fr");

    EXPECT_EQ(search(), Status::Ok);
    EXPECT_EQ(refused(), candidates({"lumdesign_res_xx", "lumdesign_res_fra"}));
    EXPECT_EQ(loadedTitle(), u"lumdesign_res_fr");
    EXPECT_FALSE(isResidentModule(moduleFolder() / "lumdesign_res_xx.so"));
}

TEST_F(ModuleFolderTest, OnlyLibraryOfAnotherVersionLeavesTheModuleResources)
{
    setLocale("it_IT.UTF-8");
    install("lumdesign_res_it");

    // The result is that of the version refusal, not of the missing xx library tried before it.
    EXPECT_EQ(search(), Status::DllUnusable);
    CSErrorInfoRef error = GetCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->getDetail().str(), candidate("lumdesign_res_it"));
    ASSERT_NE(error->getCause(), nullptr);
    EXPECT_EQ(error->getCause()->getCode(), Status::DllUnusable);
    EXPECT_TRUE(module().getDLLs().isEmpty());
    EXPECT_FALSE(isResidentModule(moduleFolder() / "lumdesign_res_it.so"));
    EXPECT_EQ(module().getResourceLanguage(), 0x1009);
    EXPECT_EQ(resourceString(14594), u"Memory full.");
}

TEST_F(ModuleFolderTest, ResourceLibraryStaysListedUntilExit)
{
    install("lumdesign_res_xx");
    ASSERT_EQ(search(), Status::Ok);
    ASSERT_EQ(module().getDLLs().getSize(), 1);
    EXPECT_TRUE(isResidentModule(moduleFolder() / "lumdesign_res_xx.so"));
    // Ends the library's stay before the fixture's destructor calls ExitInstance again.
    module().ExitInstance();
    EXPECT_TRUE(module().getDLLs().isEmpty());
    EXPECT_FALSE(isResidentModule(moduleFolder() / "lumdesign_res_xx.so"));
}

struct AtomCase {
    std::vector<const char16_t*> atoms;
    LANGID expected;
};

// The order of the table decides, not the order of creation: LMWLCID16 is added before LMWLCID9
// and the answer is 9. Case does not matter, and names outside the table, such as LMWLCID8, give
// 0.
TEST(GetAtomLanguageTest, FirstAtomOfTheTableWins)
{
    const AtomCase cases[] = {
        {{}, 0},
        {{u"LMWLCID12"}, 12},
        {{u"LMWLCID16", u"LMWLCID9"}, 9},
        {{u"lmwlcid22"}, 22},
        {{u"LMWLCID8", u"LMWLCID"}, 0},
        {{u"LMWLCID17", u"LMWLCID10"}, 10},
    };
    for (const AtomCase& c : cases) {
        // Lives for one case only, so its atoms are deleted before the next case starts. Pointers
        // are used because a ScopedAtom cannot be copied.
        std::vector<std::unique_ptr<ScopedAtom>> atoms;
        for (const char16_t* name : c.atoms)
            atoms.push_back(std::make_unique<ScopedAtom>(name));
        EXPECT_EQ(GetAtomLanguage(), c.expected) << c.atoms.size() << " atoms";
    }
}

// --- the help name ---------------------------------------------------------

class HelpNameTest : public ModuleFolderTest {
protected:
    static constexpr const char16_t* HelpKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\Help";

    void setHelpValue(const char16_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY machine = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, HelpKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &machine, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(machine, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(machine);
    }
    void setHelpFile(const char16_t* name, const char16_t* file)
    {
        std::u16string data(file);
        // The size is in bytes and includes the terminator: enu.chm has 7 characters and is stored
        // as 16 bytes.
        setHelpValue(name, REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
    }
};

struct HelpCase {
    const char* locale;
    std::vector<const char16_t*> values; // each value holds its own name in lower case
    const char16_t* expected;            // null: not found
};

class HelpNameOrderTest : public HelpNameTest, public ::testing::WithParamInterface<HelpCase> {};

// For a German user the order is DEU, DE, ENU, EN. Values for a third language are ignored, even
// when nothing else exists.
TEST_P(HelpNameOrderTest, UserAbbreviationThenItsTwoLettersThenEnglish)
{
    setLocale(GetParam().locale);
    for (const char16_t* name : GetParam().values) {
        CString file = name;
        file.MakeLower();
        setHelpFile(name, file + u".chm");
    }
    // When no value is found the caller's text has to stay as it was, so it starts with a word
    // that no value holds.
    CString name = u"untouched";
    EXPECT_EQ(module(HelpKey).getHelpName(name) != FALSE, GetParam().expected != nullptr);
    EXPECT_EQ(name.str(), GetParam().expected ? GetParam().expected : u"untouched");
}

INSTANTIATE_TEST_SUITE_P(Values, HelpNameOrderTest,
                         ::testing::Values(HelpCase{"de_DE.UTF-8", {u"EN", u"ENU", u"DE", u"DEU"}, u"deu.chm"},
                                           HelpCase{"de_DE.UTF-8", {u"EN", u"ENU", u"DE"}, u"de.chm"},
                                           HelpCase{"de_DE.UTF-8", {u"EN", u"ENU"}, u"enu.chm"},
                                           HelpCase{"de_DE.UTF-8", {u"FRA", u"EN"}, u"en.chm"},
                                           HelpCase{"de_DE.UTF-8", {u"FRA", u"FR"}, nullptr},
                                           HelpCase{"fr_FR.UTF-8", {u"DEU", u"FR", u"EN"}, u"fr.chm"}));

TEST_F(HelpNameTest, ValuesThatAreNoStringsAreSkipped)
{
    // ENU comes before EN in the order, but as a number it must be passed over without ending the
    // search.
    DWORD number = 5;
    setHelpValue(u"ENU", REG_DWORD, &number, sizeof(number));
    setHelpFile(u"EN", u"en.chm");
    CString name;
    EXPECT_TRUE(module(HelpKey).getHelpName(name));
    EXPECT_EQ(name.str(), u"en.chm");
}

TEST_F(HelpNameTest, EmptyKeyPathFindsNothing)
{
    // The value exists, so a hit would mean that the empty path was not respected.
    setHelpFile(u"ENU", u"enu.chm");
    CString name;
    EXPECT_FALSE(module(u"").getHelpName(name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(HelpNameTest, MissingKeyFindsNothing)
{
    CString name;
    EXPECT_FALSE(module(HelpKey).getHelpName(name));
    EXPECT_TRUE(name.IsEmpty());
}

// --- start-up and end ------------------------------------------------------

TEST_F(ModuleFolderTest, ModuleRegistersItselfWhileItLives)
{
    {
        // Made directly and not through module(), so that its lifetime ends with this block.
        FolderModule first(m_image);
        EXPECT_EQ(CSModule::getModule(), &first);
    }
    EXPECT_EQ(CSModule::getModule(), nullptr);
    EXPECT_EQ(CSModule::getCurrentThreadState(), nullptr);
}

TEST_F(ModuleFolderTest, InitInstanceAttachesTheStartingThread)
{
    FolderModule& app = module();
    // A new module already has a state for this thread. Removing it shows that InitInstance
    // attaches the thread by itself.
    app.detachThread();
    ASSERT_EQ(CSModule::getCurrentThreadState(), nullptr);
    EXPECT_TRUE(app.InitInstance());
    CS_THREAD_STATE* state = CSModule::getCurrentThreadState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_threadId, GetCurrentThreadId());
    EXPECT_EQ(state->m_useCount, 1);

    app.ExitInstance();
    EXPECT_EQ(CSModule::getCurrentThreadState(), nullptr);
    EXPECT_FALSE(app.setThreadValue(nullptr)); // the slot is gone
    // Detaching a thread that no longer has a state still counts as success.
    EXPECT_TRUE(app.detachThread());
}

TEST_F(ModuleFolderTest, InitInstanceStopsWhenTheModuleHookRefuses)
{
    FolderModule& app = module();
    app.detachThread();
    // When the hook refuses, InitInstance has to fail and leave the thread without a state.
    app.initResult = FALSE;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(CSModule::getCurrentThreadState(), nullptr);
}

TEST_F(ModuleFolderTest, InitInstanceNeedsTheOutOfMemoryTexts)
{
    // Holds the title text but not the out-of-memory texts. It is static because the image
    // registered with it is not unregistered here.
    static const MadeStringTable table{{14592, u"Lumora Reports: Error"}};
    HINSTANCE bare = RegisterModuleImage(u"/nowhere/bare.so", table.get());
    FolderModule& app = module();
    app.detachThread();
    // The bare image is in place only during InitInstance. The real handle is put back before the
    // checks, so the teardown works with it again.
    AfxSetInstanceHandle(bare);
    BOOL started = app.InitInstance();
    AfxSetInstanceHandle(ModuleInstanceHandle());
    EXPECT_FALSE(started);
    EXPECT_EQ(CSModule::getCurrentThreadState(), nullptr);
}

// --- thread states ---------------------------------------------------------

class TrackedState : public CS_THREAD_STATE {
public:
    explicit TrackedState(bool& deleted) : CS_THREAD_STATE(GetCurrentThreadId()), m_deleted(deleted) {}
    // The flag lets a test see that detaching really deleted the state.
    ~TrackedState() override { m_deleted = true; }

private:
    // Refers to the test's variable, which must outlive the state.
    bool& m_deleted;
};

TEST_F(ModuleFolderTest, AttachingAnAttachedThreadOnlyClearsItsError)
{
    FolderModule& app = module();
    app.detachThread();
    bool deleted = false;
    auto* state = new TrackedState(deleted);
    // The module takes over the state and deletes it when the thread is detached.
    ASSERT_TRUE(app.attachThread(state));
    EXPECT_EQ(state->m_useCount, 1);
    (void)ReportError(Status::NotImplemented);
    EXPECT_EQ(state->m_currentError.getCode(), Status::NotImplemented);

    // A second attach clears the error but keeps the state object and leaves the use count at 1.
    EXPECT_TRUE(app.attachThread(nullptr));
    EXPECT_EQ(CSModule::getCurrentThreadState(), state);
    EXPECT_TRUE(state->m_currentError.isEmpty());
    EXPECT_EQ(state->m_useCount, 1);

    // One call is enough after two attaches, because the second did not raise the count.
    EXPECT_TRUE(app.detachThread());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CSModule::getCurrentThreadState(), nullptr);
}

TEST_F(ModuleFolderTest, EveryThreadHasItsOwnState)
{
    FolderModule& app = module();
    CS_THREAD_STATE* mine = CSModule::getCurrentThreadState();
    ASSERT_NE(mine, nullptr);
    // Starts with a non-null value, so that the null checked later must have come from the worker.
    CS_THREAD_STATE* before = mine;
    CS_THREAD_STATE* attached = nullptr;
    DWORD otherId = 0;
    DWORD stateId = 0;
    std::thread worker([&] {
        before = CSModule::getCurrentThreadState();
        otherId = GetCurrentThreadId();
        if (app.attachThread(nullptr)) {
            attached = CSModule::getCurrentThreadState();
            // Copied while the state exists, because detachThread deletes it. The test later
            // compares just the address held in attached.
            stateId = attached->m_threadId;
        }
        app.detachThread();
    });
    // The captured variables may be read only after the worker has ended.
    worker.join();
    EXPECT_EQ(before, nullptr);
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, mine);
    EXPECT_EQ(stateId, otherId);
    EXPECT_EQ(CSModule::getCurrentThreadState(), mine);
}

TEST_F(ModuleFolderTest, StateLocaleResolvesTheDefaultLocales)
{
    setLocale("de_DE.UTF-8");
    // Built on its own and not attached, hence a use count of 0. The constructor already turns the
    // user default into a real locale, 0x0407 for de_DE.
    CS_THREAD_STATE state(GetCurrentThreadId());
    EXPECT_EQ(state.m_locale, 0x0407u);
    EXPECT_EQ(state.m_currentError.getCode(), 0u);
    EXPECT_EQ(state.m_useCount, 0);

    // A changed environment takes effect only when setLocale resolves the default again; a
    // concrete locale such as 0x0C07 is kept as given.
    setLocale("fr_FR.UTF-8");
    EXPECT_EQ(state.setLocale(LOCALE_USER_DEFAULT), 0x040Cu);
    EXPECT_EQ(state.m_locale, 0x040Cu);
    EXPECT_EQ(state.setLocale(LOCALE_SYSTEM_DEFAULT), GetSystemDefaultLCID());
    EXPECT_EQ(state.setLocale(0x0C07), 0x0C07u);
    EXPECT_EQ(state.m_locale, 0x0C07u);
}

// --- message pumping -------------------------------------------------------

class PumpTest : public ModuleFolderTest {
protected:
    PumpTest()
    {
        // The handler captures this fixture, so the destructor must restore the old one before the
        // object goes away.
        m_previous = SetThreadDispatchHandler([this](const MSG& msg) {
            dispatched.push_back(msg.message);
            return LRESULT(0);
        });
    }
    ~PumpTest() override { SetThreadDispatchHandler(std::move(m_previous)); }

    static void post(UINT message) { PostThreadMessageW(GetCurrentThreadId(), message, 0, 0); }
    static bool waiting()
    {
        MSG msg;
        // PM_NOREMOVE looks without taking the message out of the queue.
        return PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
    }

    std::vector<UINT> dispatched;
    MessageDispatchHandler m_previous;
};

TEST_F(PumpTest, PumpMessageDispatchesAllButKickIdleAndConsumedMessages)
{
    FolderModule& app = module();
    post(0x0400);
    post(WM_KICKIDLE);
    post(0x0500); // consumed by PreTranslateMessage
    post(0x0402);
    post(WM_QUIT);
    // The first four messages return TRUE, including the idle kick and the consumed one; WM_QUIT
    // alone gives FALSE. The idle kick does not even reach PreTranslateMessage.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(app.pumpMessage());
    EXPECT_FALSE(app.pumpMessage());
    EXPECT_EQ(dispatched, (std::vector<UINT>{0x0400, 0x0402}));
    EXPECT_EQ(app.preTranslated, (std::vector<UINT>{0x0400, 0x0500, 0x0402}));
    EXPECT_FALSE(waiting());
}

TEST_F(PumpTest, IdleThenPumpAllIdlesUntilDoneThenPumpsEverything)
{
    FolderModule& app = module();
    // With an empty queue the idle work runs for counts 0, 1 and 2. In the second half messages
    // are already waiting, so the idle work is skipped and both are dispatched.
    app.idleTurns = 3;
    EXPECT_EQ(app.idleThenPumpAll(), 0);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2}));

    app.idleCounts.clear();
    post(0x0400);
    post(0x0402);
    EXPECT_EQ(app.idleThenPumpAll(), 0);
    EXPECT_TRUE(app.idleCounts.empty());
    EXPECT_EQ(dispatched, (std::vector<UINT>{0x0400, 0x0402}));
    EXPECT_FALSE(waiting());
}

TEST_F(PumpTest, IdleStopsAsSoonAsAMessageArrives)
{
    FolderModule& app = module();
    app.idleTurns = 10;
    // Turn 1 posts a message, so the idle work ends there although ten turns are allowed, and the
    // message is then dispatched in the same call.
    app.postOnIdleTurn = 1;
    EXPECT_EQ(app.idleThenPumpAll(), 0);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1}));
    EXPECT_EQ(dispatched, (std::vector<UINT>{0x0401}));
}

TEST_F(PumpTest, PumpOrIdlePumpsOneMessageOrIdles)
{
    FolderModule& app = module();
    app.idleTurns = 2;
    post(0x0400);
    post(0x0402);
    // The result tells whether a message is still waiting: TRUE after the first of two, FALSE
    // after the second.
    EXPECT_TRUE(app.pumpOrIdle());
    EXPECT_EQ(dispatched, (std::vector<UINT>{0x0400}));
    EXPECT_FALSE(app.pumpOrIdle());
    EXPECT_EQ(dispatched, (std::vector<UINT>{0x0400, 0x0402}));
    EXPECT_TRUE(app.idleCounts.empty());

    // The queue is empty now, so this call does idle work until OnIdle has no more to do.
    EXPECT_FALSE(app.pumpOrIdle());
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1}));

    // A message that arrives during the idle work is left waiting.
    app.idleCounts.clear();
    app.idleTurns = 10;
    app.postOnIdleTurn = 0;
    // The message posted at turn 0 ends the idle work but is not dispatched, which is why the
    // count of dispatched messages stays at 2. The fixture's destructor removes it.
    EXPECT_TRUE(app.pumpOrIdle());
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0}));
    EXPECT_EQ(dispatched.size(), 2u);
}

TEST_F(PumpTest, IdleUntilDoneIgnoresMessages)
{
    FolderModule& app = module();
    app.idleTurns = 4;
    post(0x0400);
    // Runs through all four turns without looking at the queue, so the message posted before is
    // still there afterwards.
    app.idleUntilDone();
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2, 3}));
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(waiting());
}

} // namespace
