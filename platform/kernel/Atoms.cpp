/*
 * Keeps a process-wide map from atom numbers to upper-cased names with a use count. Adding a name
 * again returns the same atom and raises its count; each delete lowers it, and the last one
 * removes the entry. Every access holds the table's lock.
 */
#include "platform/kernel/Atoms.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct AtomEntry {
    std::u16string key;
    int count = 0;
};

struct AtomTable {
    std::mutex lock;
    std::map<ATOM, AtomEntry> byAtom;
    ATOM next = 0xC000; // string atoms live in 0xC000..0xFFFF
};

AtomTable& table()
{
    static AtomTable atoms;
    return atoms;
}

// Folds ASCII letters only, so other letters still compare by case.
std::u16string foldedName(LPCWSTR name)
{
    std::u16string key(name);
    for (char16_t& c : key)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return key;
}

// The caller must hold the lock. 0 means not found, as no atom has that number.
ATOM findLocked(AtomTable& atoms, const std::u16string& key)
{
    for (auto& [atom, entry] : atoms.byAtom)
        if (entry.key == key)
            return atom;
    return 0;
}

} // namespace

ATOM GlobalAddAtomW(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    AtomTable& atoms = table();
    std::lock_guard guard(atoms.lock);
    std::u16string key = foldedName(name);
    ATOM atom = findLocked(atoms, key);
    if (atom == 0) {
        // After 0xFFFF the 16-bit counter wraps to 0, and new names are refused; numbers of
        // deleted atoms are not reused.
        if (atoms.next == 0)
            return 0;
        atom = atoms.next++;
        atoms.byAtom[atom].key = key;
    }
    ++atoms.byAtom[atom].count;
    return atom;
}

ATOM GlobalFindAtomW(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    AtomTable& atoms = table();
    std::lock_guard guard(atoms.lock);
    return findLocked(atoms, foldedName(name));
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    AtomTable& atoms = table();
    std::lock_guard guard(atoms.lock);
    auto found = atoms.byAtom.find(atom);
    if (found == atoms.byAtom.end())
        return atom;
    if (--found->second.count == 0)
        atoms.byAtom.erase(found);
    return 0;
}
