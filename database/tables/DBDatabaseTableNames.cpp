// Name paths between tables, and the characters an alias may hold.
#include "database/engine/DBRegistryText.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

#include <new>

namespace {

// The longest list of invalid alias characters read from the registry.
constexpr int InvalidAliasCharListLength = 200;

// The test is on character codes. Apostrophe (39), digits, letters and underscore (95) fall in the
// gaps between the ranges and pass, and so does everything above 126.
bool isBuiltInInvalidAliasChar(char16_t c)
{
    return (c >= 32 && c <= 38) || (c >= 40 && c <= 47) || c == 58 || c == 60 || c == 62 || c == 64 || c == 92
        || c == 94 || c == 96 || (c >= 123 && c <= 126);
}

bool startsWithExactly(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

} // namespace

// Cuts the second of three or more "/" parts out of a name and hands it back apart. "a/b/c" gives
// "a/c" with second part "b"; "a/b" has only one slash, so it comes back whole with an empty
// second part.
CString DBDatabaseTable::reduceName(const CString& name, CString& secondPart)
{
    secondPart.Empty();
    const int first = name.Find(u'/');
    const int second = first < 0 ? -1 : name.Find(u'/', first + 1);
    if (second < 0)
        return name;
    secondPart = name.Mid(first + 1, second - first - 1);
    return name.Left(first) + name.Mid(second);
}

// Compares reduced names, so that a table can be matched with a parent whose name lacks the second
// part: "a/b/c" becomes "a/c" and finds "a". The first match in list order wins. Without a match
// `parent` stays as it was and the status is still Ok.
uint32_t DBDatabaseTable::findParentTable(DBDatabaseTable& parent, bool directOnly) const
{
    if (!m_owner)
        return ReportError(Status::NotSupported);
    const CString name = getName();
    CString secondPart;
    const CString reduced = reduceName(name, secondPart);
    const DBDatabaseTableList& tables = m_owner->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable* other = tables.getTable(index);
        const CString otherName = other->getName();
        if (CompareStrings(otherName, name) == 0)
            continue;
        CString otherSecondPart;
        // The closing slash makes the match end at a whole part, so "ab/c" is no child of "a".
        const CString prefix = reduceName(otherName, otherSecondPart) + u"/";
        // The second part counts only when both names have one; a name without it fits any.
        if (!secondPart.IsEmpty() && !otherSecondPart.IsEmpty() && secondPart != otherSecondPart)
            continue;
        if (!startsWithExactly(reduced, prefix))
            continue;
        // A direct parent leaves no further slash after the prefix: reduced "a/c/d" takes "a/c",
        // not "a". Otherwise only a top-level table, one whose reduced name has no slash, is
        // accepted.
        const bool isParent = directOnly ? reduced.Find(u'/', prefix.GetLength()) < 0
                                         : prefix.Left(prefix.GetLength() - 1).Find(u'/') < 0;
        if (isParent) {
            parent = *other;
            return Status::Ok;
        }
    }
    return Status::Ok;
}

// Names are compared whole here, without reduceName. For table "a", `directOnly` takes "a/b" but
// not "a/b/c". The list receives new copies, and those added before a failure stay in it.
uint32_t DBDatabaseTable::getChildTables(DBDatabaseTableList& children, bool directOnly) const
{
    // Emptied before the owner is checked, so old children are gone even when the call fails.
    children.deleteAll();
    if (!m_owner)
        return ReportError(Status::NotSupported);
    const CString prefix = getName() + u"/";
    const DBDatabaseTableList& tables = m_owner->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable* other = tables.getTable(index);
        if (other->isSame(*this))
            continue;
        const CString otherName = other->getName();
        if (!startsWithExactly(otherName, prefix) || (directOnly && otherName.Find(u'/', prefix.GetLength()) >= 0))
            continue;
        auto* child = new (std::nothrow) DBDatabaseTable(*other);
        if (!child || !children.add(child)) {
            // A refused copy has not joined the list and must be freed here; deleting null does
            // nothing.
            delete child;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

namespace {

// The registry's list of invalid alias characters; empty when there is none
// and the built-in rule applies.
CString invalidAliasCharList()
{
    CString invalid;
    if (!ReadRegistryString(DBProductKey, u"Database", u"InvalidAliasCharList", invalid, InvalidAliasCharListLength))
        invalid.Empty();
    return invalid;
}

bool isValidAliasCharBy(const CString& invalid, char16_t character)
{
    // Tab and line breaks are refused ahead of either list, so a registry list cannot admit them
    // by leaving them out.
    if (character == u'\t' || character == u'\n' || character == u'\r')
        return false;
    if (!invalid.IsEmpty())
        return invalid.Find(character) < 0;
    return !isBuiltInInvalidAliasChar(character);
}

} // namespace

bool DBDatabaseTable::isValidAliasChar(char16_t character)
{
    // Reads the registry on every call; the loops over a whole alias below fetch the list once
    // instead.
    return isValidAliasCharBy(invalidAliasCharList(), character);
}

bool DBDatabaseTable::isValidAlias(const CString& alias)
{
    if (alias.IsEmpty())
        return false;
    const CString invalid = invalidAliasCharList();
    for (int index = 0; index < alias.GetLength(); ++index)
        if (!isValidAliasCharBy(invalid, alias[index]))
            return false;
    return true;
}

// Replaces characters one for one, so the length never changes: by the built-in rule "my table"
// becomes "my_table". An empty alias comes back empty.
CString DBDatabaseTable::makeValidAlias(const CString& alias)
{
    const CString invalid = invalidAliasCharList();
    CString valid = alias;
    for (int index = 0; index < valid.GetLength(); ++index)
        if (!isValidAliasCharBy(invalid, valid[index]))
            valid.SetAt(index, u'_');
    return valid;
}
