/*
 * Exercises the registry calls on keys, values and handles, using the RegistryTest fixture and its
 * helpers for opening, setting and listing. Most tests build a small tree under HKEY_CURRENT_USER
 * and then compare status codes, sizes and listings. Two hive files stand behind the roots: one
 * for the user, and one for the machine that also holds what is written through HKEY_CLASSES_ROOT.
 * A few tests look at those files directly, to see whether they exist, what they contain or
 * whether a copy reads back the same.
 */
#include "platform/registry/Registry.h"

#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace registrytest {
namespace {

using RegistryApiTest = RegistryTest;

// Opening, querying and listing an untouched registry must leave no trace on disk, so a read may
// not write an empty hive back.
TEST_F(RegistryApiTest, FreshRegistryIsEmptyAndReadingCreatesNoFile)
{
    Key key;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5", key), ERROR_FILE_NOT_FOUND);
    // A failed open has to leave the handle null and not some unusable value.
    EXPECT_EQ(static_cast<HKEY>(key), nullptr);
    EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, u"Anything").status, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(subkeyNames(HKEY_CLASSES_ROOT).empty());
    EXPECT_TRUE(valueNames(HKEY_CURRENT_USER).empty());
    EXPECT_FALSE(std::filesystem::exists(userHive()));
    EXPECT_FALSE(std::filesystem::exists(machineHive()));
}

TEST_F(RegistryApiTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    Key created;
    DWORD disposition = 0;
    // The missing parts of the path are made in the same call, so Software and MixedCase come into
    // being here along with the last key.
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\MixedCase\\Ärger Ωmega", created, KEY_ALL_ACCESS, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(setValue(created, u"ValueName", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    // The second spelling reaches the same value: the data becomes 2 while the stored name stays
    // ValueName.
    ASSERT_EQ(setValue(created, u"VALUENAME", REG_DWORD, dwordData(2)), ERROR_SUCCESS);

    Key again;
    // Case folding has to reach beyond ASCII here, matching Ä with ä and Ω with ω. The disposition
    // proves that no second key was made.
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"SOFTWARE\\mixedcase\\äRGER ωMEGA", again, KEY_ALL_ACCESS, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    StoredValue value = queryValue(again, u"valuename");
    EXPECT_EQ(value.status, ERROR_SUCCESS);
    EXPECT_EQ(value.data, dwordData(2));
    EXPECT_EQ(valueNames(again), std::vector<std::u16string>{u"ValueName"});

    Key parent;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"software\\MIXEDCASE", parent), ERROR_SUCCESS);
    EXPECT_EQ(subkeyNames(parent), std::vector<std::u16string>{u"Ärger Ωmega"});
    Key top;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"SOFTWARE", top), ERROR_SUCCESS);
    EXPECT_EQ(subkeyNames(top), std::vector<std::u16string>{u"MixedCase"});
}

TEST_F(RegistryApiTest, MissingKeysAndValuesAreNotFound)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Present", key), ERROR_SUCCESS);
    // One value is present so that the lookups below fail on their names and not because the key
    // is empty.
    ASSERT_EQ(setValue(key, u"Named", REG_SZ, stringData(u"x")), ERROR_SUCCESS);

    Key missing;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Present\\Absent", missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, u"Software\\Present", missing), ERROR_FILE_NOT_FOUND); // other hive
    EXPECT_EQ(queryValue(key, u"Other").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(queryValue(key, nullptr).status, ERROR_FILE_NOT_FOUND); // no default value set
    EXPECT_EQ(queryValue(key, u"").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, u"Other"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(key, u"Absent"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApiTest, DefaultValueIsTheEmptyOrNullName)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Default", key), ERROR_SUCCESS);
    // The value is set through null and read through the empty name, then deleted through the
    // empty name and sought through null, so both must lead to one entry. In a listing it appears
    // with an empty name.
    ASSERT_EQ(setValue(key, nullptr, REG_SZ, stringData(u"default")), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key, u"").data, stringData(u"default"));
    EXPECT_EQ(valueNames(key), std::vector<std::u16string>{u""});
    EXPECT_EQ(RegDeleteValueW(key, u""), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key, nullptr).status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApiTest, QueryReportsTheSizeAndRefusesSmallBuffers)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Sizes", key), ERROR_SUCCESS);
    const std::vector<BYTE> expected = stringData(u"Lumora");
    ASSERT_EQ(setValue(key, u"Name", REG_SZ, expected), ERROR_SUCCESS);
    const DWORD needed = static_cast<DWORD>(expected.size());
    ASSERT_EQ(needed, 14u); // six characters and the terminator, in bytes

    struct Case {
        DWORD bufferSize;
        LONG status;
    };
    // The edge lies between 13 and 14 bytes. Whether or not the data fits, size comes back as 14,
    // the size of the value and not of the buffer, and the type is reported too.
    const Case cases[] = {{0, ERROR_MORE_DATA}, {needed - 1, ERROR_MORE_DATA}, {needed, ERROR_SUCCESS}, {needed + 10, ERROR_SUCCESS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        // The extra byte keeps the vector from being empty, so data() is a real pointer even for
        // size 0. A null pointer would turn that case into a plain size query, which succeeds. The
        // filler 0xCC shows whether anything was copied.
        std::vector<BYTE> buffer(c.bufferSize + 1, 0xCC);
        DWORD type = 0;
        DWORD size = c.bufferSize;
        EXPECT_EQ(RegQueryValueExW(key, u"NAME", nullptr, &type, buffer.data(), &size), c.status);
        EXPECT_EQ(size, needed);
        EXPECT_EQ(type, REG_SZ);
        if (c.status == ERROR_SUCCESS) {
            EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + needed), expected);
        } else {
            EXPECT_EQ(buffer[0], 0xCC); // nothing copied
        }
    }

    DWORD size = 0;
    DWORD type = 0;
    // Without a buffer the call only asks for the size and succeeds, where a real buffer of size 0
    // gave ERROR_MORE_DATA.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS); // existence only
    BYTE byte = 0;
    // A buffer given without its size has no known bound, so the call is refused.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, &byte, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, EnumerationRefusesSmallNameAndDataBuffers)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Enum", key), ERROR_SUCCESS);
    Key child;
    ASSERT_EQ(createKey(key, u"Child", child), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"Value", REG_BINARY, {1, 2, 3}), ERROR_SUCCESS);

    char16_t name[8];
    DWORD length = 5; // "Child" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // The length counts the terminator on the way in and leaves it out on the way back: 6 goes in
    // and 5 comes out for Child.
    length = 6;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Child");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Both buffers are now too small: the name Value needs 6 characters and the data 3 bytes. The
    // size needed still comes back, while length keeps the 5 that was passed.
    length = 5;
    BYTE data[3] = {};
    DWORD size = 1;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(length, 5u);
    // Now the name fits, but 2 bytes cannot hold the 3 of data. The call fails as a whole, yet it
    // reports the type and the size needed.
    length = 8;
    size = 2;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(length, 8u); // the name is not returned either
    EXPECT_EQ(type, REG_BINARY);
    // The failed call left length at 8 and raised size to 3, so the same variables work for a
    // second attempt without being set again.
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Value");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(data[2], 3);
    // The successful call lowered length to 5, so it is reset to leave the index as the only
    // reason for the next call to fail.
    length = 8;
    EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryApiTest, SubkeysEnumerateInNameOrderAndValuesInTheOrderFirstSet)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Order", key), ERROR_SUCCESS);
    // The keys are created out of order and in mixed case. Sorted without regard to case, ALPHA
    // comes before its longer neighbour Alpha2, and beta before Beta1; by plain code units the
    // capitals would all come first.
    for (const char16_t* name : {u"beta", u"Alpha2", u"gamma", u"ALPHA", u"Beta1"}) {
        Key child;
        ASSERT_EQ(createKey(key, name, child), ERROR_SUCCESS);
    }
    // ZULU overwrites the value first set as zulu, so it neither adds a fourth name nor moves the
    // first one to the end.
    for (const char16_t* name : {u"zulu", u"alpha", u"Mike", u"ZULU"})
        ASSERT_EQ(setValue(key, name, REG_DWORD, dwordData(7)), ERROR_SUCCESS);

    const std::vector<std::u16string> subkeys = {u"ALPHA", u"Alpha2", u"beta", u"Beta1", u"gamma"};
    const std::vector<std::u16string> values = {u"zulu", u"alpha", u"Mike"};
    EXPECT_EQ(subkeyNames(key), subkeys);
    EXPECT_EQ(valueNames(key), values);
    EXPECT_EQ(subkeyNames(key), subkeys); // the same again

    // The order survives the file: a fresh read in another folder.
    std::filesystem::path copy = folder() / "copy";
    std::filesystem::create_directory(copy);
    // The hive is copied before moveTo so that the registry finds it when it first reads in the
    // new folder. Subkeys can be sorted afresh after loading, but the order of the values has to
    // come from the file itself.
    std::filesystem::copy_file(userHive(), copy / "hkcu.reg");
    moveTo(copy);
    Key reread;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Order", reread), ERROR_SUCCESS);
    EXPECT_EQ(subkeyNames(reread), subkeys);
    EXPECT_EQ(valueNames(reread), values);
}

TEST_F(RegistryApiTest, KeysWithSubkeysCannotBeDeleted)
{
    Key parent;
    // The handle returned is for Child, the last part of the path, whatever the variable is
    // called. It is still held when Child is deleted below, so an open handle does not block a
    // deletion.
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Tree\\Parent\\Child", parent), ERROR_SUCCESS);
    Key tree;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Tree", tree, KEY_ALL_ACCESS), ERROR_SUCCESS);

    // Deletion does not reach down the tree: Parent has to lose Child first, and the refused call
    // leaves it in place.
    EXPECT_EQ(RegDeleteKeyW(tree, u"Parent"), ERROR_ACCESS_DENIED);
    Key stillThere;
    EXPECT_EQ(openKey(tree, u"Parent", stillThere), ERROR_SUCCESS);
    // The name may be a path of several parts relative to the handle. Only its last part is
    // deleted, so Parent is still there for the next call.
    EXPECT_EQ(RegDeleteKeyW(tree, u"PARENT\\child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(tree, u"Parent"), ERROR_SUCCESS);
    EXPECT_TRUE(subkeyNames(tree).empty());

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED); // a root
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u""), ERROR_ACCESS_DENIED);
    // Null is refused as an argument, while an empty name stands for the handle's own key, which
    // in the case of a root may not be deleted.
    EXPECT_EQ(RegDeleteKeyW(tree, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, HandleOfADeletedKeyAnswersKeyDeleted)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Doomed", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    // Two handles refer to one key, so that deleting it through one shows the effect on the other.
    Key other;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Doomed", other, KEY_ALL_ACCESS), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyW(other, u""), ERROR_SUCCESS); // the handle's own key
    // The handle is still known but its key is gone, hence ERROR_KEY_DELETED and not
    // ERROR_INVALID_HANDLE. Opening by path, further down, simply finds nothing.
    EXPECT_EQ(queryValue(key, u"v").status, ERROR_KEY_DELETED);
    EXPECT_EQ(setValue(key, u"v", REG_DWORD, dwordData(2)), ERROR_KEY_DELETED);
    Key child;
    EXPECT_EQ(createKey(key, u"Child", child), ERROR_KEY_DELETED);
    Key reopened;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Doomed", reopened), ERROR_FILE_NOT_FOUND);
    // The handle is closed by hand here, and the wrapper is then set to null so that it no longer
    // holds a closed handle.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS); // closing still works
    *key.out() = nullptr;
}

// Each row opens the same key with one access mask, tries one operation and compares the status.
// As the rows share the key, each must leave v and Existing in place for those that follow. The
// rights do not imply one another: KEY_WRITE does not let a query through, and KEY_SET_VALUE alone
// allows neither creating nor deleting a subkey.
TEST_F(RegistryApiTest, AccessMasksGuardEveryOperation)
{
    {
        Key setup;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Guarded", setup), ERROR_SUCCESS);
        ASSERT_EQ(setValue(setup, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
        Key existing;
        // Enumerating subkeys and the creation that only opens both need a subkey made beforehand.
        // Without it, index 0 would give ERROR_NO_MORE_ITEMS in the first such row.
        ASSERT_EQ(createKey(setup, u"Existing", existing), ERROR_SUCCESS);
    }
    enum Operation { Query, Enumerate, EnumerateValues, Info, Set, DeleteValue, CreateNew, CreateExisting, DeleteKey };
    struct Case {
        REGSAM access;
        Operation operation;
        LONG status;
    };
    // The order of the rows matters: a row's position gives the letter of its fresh key, so a row
    // put in the middle shifts the names expected at the end.
    const Case cases[] = {
        {KEY_READ, Query, ERROR_SUCCESS},
        {KEY_READ, Enumerate, ERROR_SUCCESS},
        {KEY_READ, EnumerateValues, ERROR_SUCCESS},
        {KEY_READ, Info, ERROR_SUCCESS},
        {KEY_READ, Set, ERROR_ACCESS_DENIED},
        {KEY_READ, DeleteValue, ERROR_ACCESS_DENIED},
        {KEY_READ, CreateNew, ERROR_ACCESS_DENIED},
        {KEY_READ, CreateExisting, ERROR_SUCCESS}, // only opens
        {KEY_READ, DeleteKey, ERROR_ACCESS_DENIED},
        {KEY_WRITE, Query, ERROR_ACCESS_DENIED},
        {KEY_WRITE, Enumerate, ERROR_ACCESS_DENIED},
        {KEY_WRITE, Set, ERROR_SUCCESS},
        {KEY_WRITE, CreateNew, ERROR_SUCCESS},
        {KEY_WRITE, DeleteKey, ERROR_SUCCESS},
        {KEY_QUERY_VALUE, Query, ERROR_SUCCESS},
        {KEY_QUERY_VALUE, Enumerate, ERROR_ACCESS_DENIED},
        {KEY_ENUMERATE_SUB_KEYS, Enumerate, ERROR_SUCCESS},
        {KEY_ENUMERATE_SUB_KEYS, EnumerateValues, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE, Set, ERROR_SUCCESS},
        {KEY_SET_VALUE, CreateNew, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE, DeleteKey, ERROR_ACCESS_DENIED},
        {KEY_CREATE_SUB_KEY, Set, ERROR_ACCESS_DENIED},
        {KEY_ALL_ACCESS, DeleteValue, ERROR_SUCCESS},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "access " << std::hex << c.access << " operation " << c.operation);
        Key key;
        // The open succeeds with every mask in the table; a refusal comes later, from the
        // operation itself.
        ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Guarded", key, c.access), ERROR_SUCCESS);
        // The counter advances on each row, whether the name is used or not. Counting from 0, row
        // 8 gets NewI, row 12 NewM and row 20 NewU.
        std::u16string fresh = u"New" + std::u16string(1, static_cast<char16_t>(u'A' + round++));
        char16_t name[64];
        DWORD length = 64;
        DWORD count = 0;
        Key opened;
        LONG status = ERROR_SUCCESS;
        switch (c.operation) {
        case Query: status = queryValue(key, u"v").status; break;
        case Enumerate: status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr); break;
        case EnumerateValues: status = RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr); break;
        case Info: status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); break;
        // This writes to w and not to v, so the 1 stored in v is still there for the check after
        // the loop.
        case Set: status = setValue(key, u"w", REG_DWORD, dwordData(2)); break;
        case DeleteValue: status = RegDeleteValueW(key, u"v"); break;
        case CreateNew: status = createKey(key, fresh.c_str(), opened); break;
        case CreateExisting: status = createKey(key, u"Existing", opened); break;
        case DeleteKey: {
            Key victim;
            // The victim is made from the root and not through the handle under test, which may
            // lack the right to create it. That way a refusal can come only from the deletion.
            ASSERT_EQ(createKey(HKEY_CURRENT_USER, (u"Software\\Guarded\\" + fresh).c_str(), victim), ERROR_SUCCESS);
            status = RegDeleteKeyW(key, fresh.c_str());
            break;
        }
        }
        EXPECT_EQ(status, c.status);
        // A successful deletion takes v away, so it is put back with its old data for any later
        // row and for the check after the loop.
        if (c.operation == DeleteValue && status == ERROR_SUCCESS) {
            Key restore;
            ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Guarded", restore, KEY_SET_VALUE), ERROR_SUCCESS);
            ASSERT_EQ(setValue(restore, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
        }
    }
    // Refused creations made no key and refused deletions kept theirs
    // (NewI, NewU); NewM is the one creation allowed.
    Key check;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Guarded", check), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(check, u"v").data, dwordData(1));
    // NewG and NewT were refused at creation, and NewN was created and then deleted through
    // KEY_WRITE, so three fresh keys remain beside Existing.
    EXPECT_EQ(subkeyNames(check), (std::vector<std::u16string>{u"Existing", u"NewI", u"NewM", u"NewU"}));
}

TEST_F(RegistryApiTest, UnknownAndClosedHandlesAreInvalid)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Handles", key), ERROR_SUCCESS);
    // A plain HKEY is used here because the test closes it twice.
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Handles", 0, KEY_READ, &raw), ERROR_SUCCESS);
    // Two opens of one key give two different handles.
    EXPECT_NE(raw, static_cast<HKEY>(key));
    EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS);
    // Once closed, the value is no longer known as a handle, so a second close and a query both
    // fail in the same way.
    EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE);
    EXPECT_EQ(queryValue(raw, u"x").status, ERROR_INVALID_HANDLE);
    EXPECT_EQ(setValue(nullptr, u"x", REG_DWORD, dwordData(1)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(uintptr_t{0x12345})), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS); // the roots stay usable
    Key again;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Handles", again), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, BadArgumentsAreInvalidParameters)
{
    Key key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, nullptr, key), ERROR_INVALID_PARAMETER);
    // Each path breaks one rule: a leading backslash, an empty part between two backslashes, and a
    // control character in a name. Creating and opening must refuse them alike, and with a
    // different status from that of a key that is merely absent.
    for (const char16_t* path : {u"\\Software", u"Software\\\\Twice", u"Bad\tName"}) {
        Key bad;
        EXPECT_EQ(createKey(HKEY_CURRENT_USER, path, bad), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(openKey(HKEY_CURRENT_USER, path, bad), ERROR_INVALID_PARAMETER);
    }
    Key longName;
    // A key name may have 255 characters; one more is refused.
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, std::u16string(256, u'k').c_str(), longName), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, std::u16string(255, u'k').c_str(), longName), ERROR_SUCCESS);

    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Args\\", key), ERROR_SUCCESS); // a trailing backslash is allowed
    EXPECT_EQ(setValue(key, u"line\nbreak", REG_SZ, stringData(u"x")), ERROR_INVALID_PARAMETER);
    // Null data is an error only when a size is claimed with it: 4 bytes fail here, while 0 bytes
    // in the next call store an empty value.
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(key, u"empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    DWORD reserved = 0;
    DWORD size = 0;
    // The reserved argument itself must be null; pointing to a zero is not enough.
    EXPECT_EQ(RegQueryValueExW(key, u"empty", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    // An empty value is found and has size 0, unlike a missing one, which gives
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegQueryValueExW(key, u"empty", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
}

TEST_F(RegistryApiTest, ClassesRootIsTheMachineKeySoftwareClasses)
{
    Key server;
    // The key is created through one root and read back through the other, which shows that both
    // lead to a single tree.
    ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, u"CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32", server, KEY_WRITE), ERROR_SUCCESS);
    ASSERT_EQ(setValue(server, nullptr, REG_SZ, stringData(u"/opt/lumora/liblumdesign.so")), ERROR_SUCCESS);

    Key machine;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32", machine), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(machine, nullptr).data, stringData(u"/opt/lumora/liblumdesign.so"));
    EXPECT_EQ(subkeyNames(HKEY_CLASSES_ROOT), std::vector<std::u16string>{u"CLSID"});
    // The key between CLSID and InprocServer32 has a section of its own in the file, headed by the
    // full machine path although it was created through HKEY_CLASSES_ROOT.
    EXPECT_NE(readFile(machineHive()).find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}]\n"), std::string::npos);
    // Writing through the classes root must leave the user's hive uncreated.
    EXPECT_FALSE(std::filesystem::exists(userHive()));
}

TEST_F(RegistryApiTest, QueryInfoCountsSubkeysAndValuesWithTheirLongestSizes)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Info", key), ERROR_SUCCESS);
    for (const char16_t* name : {u"a", u"longest", u"mid"}) {
        Key child;
        ASSERT_EQ(createKey(key, name, child), ERROR_SUCCESS);
    }
    // The two maxima come from different values: the 40 bytes of data belong to the value with the
    // 5-character name, while the longest name, with 18 characters, holds only a DWORD.
    ASSERT_EQ(setValue(key, u"short", REG_BINARY, std::vector<BYTE>(40, 1)), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"a much longer name", REG_DWORD, dwordData(1)), ERROR_SUCCESS);

    // maxClass starts at 9 and the class buffer with an x, so the zeros checked below must have
    // been written by the call.
    DWORD subkeys = 0, maxSubkey = 0, maxClass = 9, values = 0, maxValueName = 0, maxValue = 0;
    char16_t keyClass[4] = {u'x'};
    DWORD classLength = 4;
    ASSERT_EQ(RegQueryInfoKeyW(key, keyClass, &classLength, nullptr, &subkeys, &maxSubkey, &maxClass, &values, &maxValueName, &maxValue, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 3u);
    // Name lengths are counted in characters without the terminator, so longest gives 7; maxValue
    // is in bytes.
    EXPECT_EQ(maxSubkey, 7u);
    EXPECT_EQ(maxClass, 0u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 18u);
    EXPECT_EQ(maxValue, 40u);
    EXPECT_EQ(classLength, 0u);
    EXPECT_EQ(keyClass[0], 0);
}

} // namespace
} // namespace registrytest
