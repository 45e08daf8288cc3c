#pragma once
// The registry: the machine hive (HKEY_LOCAL_MACHINE, with HKEY_CLASSES_ROOT
// as its key Software\Classes) and the current user's hive
// (HKEY_CURRENT_USER), each kept in a text file (see RegistryFile.h).
//
// Both files ("hklm.reg", "hkcu.reg") live in the folder named by the
// environment variable LUMORA_REGISTRY_DIR, read again at every call. Without
// it the user's hive lives in $XDG_CONFIG_HOME/lumora (~/.config/lumora) and
// the machine hive in /etc/lumora. A missing file is an empty hive; a file
// that cannot be read (or is no regular file) fails every call on its hive
// with ERROR_CANTREAD, one that is not a hive file with ERROR_BADDB, and
// neither is ever rewritten.
//
// Every change is saved at once (or at the end of a RegistryTransaction);
// when the file cannot be written the change fails with ERROR_ACCESS_DENIED
// and nothing changes. RegistryHiveProblem says what went wrong with a file. A change is made under a lock shared by all processes
// to the file as it is then, so concurrent writers lose nothing. A hive whose
// file was changed by another process is read again before the next call
// uses it.
// The functions may be called from any thread.
//
// Names compare without regard to case and keep the case they were created
// with; key names cannot hold backslashes, and no name may hold control
// characters (below U+0020). String data are UTF-16LE bytes, sizes are bytes
// and include the terminator.
#include "platform/base/WinTypes.h"

#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;
// Security attributes and write times are not kept; these arguments are
// accepted and ignored.
struct SECURITY_ATTRIBUTES;
struct FILETIME;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
// The hive's file is not a hive file.
constexpr LONG ERROR_BADDB = 1009;
// The hive's file exists but cannot be read.
constexpr LONG ERROR_CANTREAD = 1012;
// The key behind an open handle has been deleted.
constexpr LONG ERROR_KEY_DELETED = 1018;

// Every call below needs a handle from RegOpenKeyExW or RegCreateKeyExW, or
// one of the three predefined roots (which are never really opened or closed).
// A handle keeps the path of its key: it sees the key again when the key is
// deleted and created anew, and ERROR_KEY_DELETED while it is missing.
// Reading values needs KEY_QUERY_VALUE, enumerating subkeys
// KEY_ENUMERATE_SUB_KEYS, setting and deleting values KEY_SET_VALUE, creating
// subkeys KEY_CREATE_SUB_KEY, and deleting subkeys KEY_CREATE_SUB_KEY or the
// delete right (0x10000); without it a call fails with ERROR_ACCESS_DENIED.

// Opens the existing key `subKey` below `key` (a null or empty `subKey` opens
// `key` again) with the given access. Options are ignored.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);

// Opens `subKey` below `key`, creating it and any missing key on its path.
// `disposition` (when given) receives REG_CREATED_NEW_KEY or
// REG_OPENED_EXISTING_KEY. Classes and options are ignored.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
    const SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition);

LONG RegCloseKey(HKEY key);

// The type and data of a value (a null or empty name is the default value).
// `size` gives the buffer's size in bytes and receives the data's size; with
// a null `data` only the type and size are returned; a buffer too small gives
// ERROR_MORE_DATA with the size needed.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

// Sets a value to `size` bytes of `data` as they are: a string's size
// includes its terminator.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);

// Deletes `subKey` below `key` (an empty `subKey` deletes `key` itself); a
// key that still has subkeys is refused with ERROR_ACCESS_DENIED, and so are
// the roots.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// The name of subkey number `index`, in name order, without regard to case.
// `nameLength` gives the buffer's size in characters and receives the name's
// length without the terminator; ERROR_MORE_DATA when the name and its
// terminator do not fit, ERROR_NO_MORE_ITEMS past the last subkey. Classes
// are empty.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
    DWORD* classLength, FILETIME* lastWriteTime);

// Value number `index`, in the order the values were first set. Name and
// data are returned as by RegEnumKeyExW and RegQueryValueExW; when either
// does not fit, ERROR_MORE_DATA returns only the type and the data's size.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* nameLength, DWORD* reserved, DWORD* type,
    BYTE* data, DWORD* size);

// Counts and longest lengths of a key's subkeys and values (names in
// characters without the terminator, data in bytes). The class is empty.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
    DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
    DWORD* maxValueLength, DWORD* securityDescriptorSize, FILETIME* lastWriteTime);

// Gathers the registry changes the process makes while it lives into one
// rewrite of each hive, made under the hives' locks, so that other processes
// see all of them or none. The hives stay locked from the first read or
// change to the end, and their files are not read again meanwhile: what the
// process read in the scope still holds when it saves, so that two scopes of
// two processes follow one another. Without commit() the changes are
// dropped. Scopes nest; only the outermost one saves.
class RegistryTransaction {
public:
    RegistryTransaction();
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    // Saves the changes; ERROR_ACCESS_DENIED when a hive cannot be written
    // (or an inner scope dropped its changes).
    [[nodiscard]] LONG commit();

private:
    bool m_open = true;
};

// What the last read, lock or write of the file of the hive holding `root`
// (HKEY_CLASSES_ROOT is in the machine hive) met, as a sentence naming the
// file ("the registry hive /etc/lumora/hklm.reg cannot be read: Permission
// denied"); empty when it met nothing wrong.
std::string RegistryHiveProblem(HKEY root);
