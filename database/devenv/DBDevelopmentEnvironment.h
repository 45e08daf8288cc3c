#pragma once
// The links to a development environment that hosts the designer (its
// root object and current project, its project's data-set classes) and to
// the data environments of its older form, whose commands are automation
// objects that may name a parent command. No such host exists on this
// platform: the operations that would reach one answer 14596 "Not
// supported."; the data environments' lists are those a host installs, and
// the walk of a data environment's commands works on any command objects
// handed to it.
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// One entry of a data environment: the name of the data environment it
// belongs to and the automation object (a command, a connection or the
// data environment itself), held with a reference.
struct CDEIDispatch {
    CString environmentName;
    ComPtr<IDispatch> object;

    // The object, with a reference of the caller's.
    ComPtr<IDispatch> getDispatch() const { return object; }
    CString getName() const { return environmentName; }
};

// Entries of data environments in the order they were added.
class CDEIDispatchList {
public:
    void add(IDispatch* command, const CString& environmentName = CString())
    {
        m_entries.push_back(CDEIDispatch{environmentName, ComPtr<IDispatch>(command)});
    }
    size_t getSize() const { return m_entries.size(); }
    IDispatch* getAt(size_t index) const { return index < m_entries.size() ? m_entries[index].object.get() : nullptr; }
    // Entry `index`; none past the end.
    const CDEIDispatch* getEntry(size_t index) const { return index < m_entries.size() ? &m_entries[index] : nullptr; }
    // The data environment's name of entry `index`; empty past the end.
    CString getEnvironmentNameAt(size_t index) const
    {
        return index < m_entries.size() ? m_entries[index].environmentName : CString();
    }
    void removeAll() { m_entries.clear(); }

private:
    std::vector<CDEIDispatch> m_entries;
};

// The host's data environments as three entry lists: their commands, their
// connections and the data environments. No development environment lists
// them here: a host (or a test) that has them installs them.
struct DataEnvironmentLists {
    CDEIDispatchList commands;
    CDEIDispatchList connections;
    CDEIDispatchList environments;
};

// Installs the lists (not owned; null uninstalls) and answers the ones it
// replaces.
const DataEnvironmentLists* SetDataEnvironmentLists(const DataEnvironmentLists* lists);
// Copies the installed lists into the three out lists (emptied first);
// 14596 "Not supported." when none are installed.
[[nodiscard]] uint32_t EnumerateDataEnvironments(CDEIDispatchList& commands, CDEIDispatchList& connections,
    CDEIDispatchList& environments);

// The environment's root object and current project as the engine's global
// properties: 14596, there being no development environment here.
[[nodiscard]] uint32_t SetDevelopmentEnvironmentObject(IDispatch* root);
[[nodiscard]] uint32_t SetDevelopmentEnvironmentProject(IDispatch* project);
// The data-set classes of the project's source files: 14596, as above.
[[nodiscard]] uint32_t ListProjectDataSets(IDispatch* project, std::vector<CString>& names, bool derivedOnly);

// The topmost command above the command `commandName` of the connection
// `connectionName`: the command's "Name", then the name of each parent its
// "ParentCommandName" gives, until one has no parent. A command found on
// no list leaves the name read last. A failing property read ends the walk
// with its code (14596 for an object that cannot be asked); a parent chain
// that comes back to a command already passed is 31853, naming it.
[[nodiscard]] uint32_t FindRootCommand(const CDEIDispatchList& commands, const CString& connectionName,
    const CString& commandName, CString& rootName);

// Invokes the member `name` of `object` (resolved by GetIDsOfNames) with
// the arguments, its value into `result` (initialised first); S_FALSE for
// no object, else the object's answer.
HRESULT InvokeDispatchMember(IDispatch* object, const char16_t* name, WORD flags, VARIANT* arguments, UINT count,
    VARIANT& result);
// The text of the property `name` of the automation object `object` (a
// value of another type changed to text); an empty value is the empty text.
// The object's failure is returned (E_POINTER without an object).
HRESULT ReadDispatchTextProperty(IDispatch* object, const char16_t* name, CString& text);

// 0 when equal; an empty text sorts before a non-empty one.
int CompareTexts(const CString& first, const CString& second);
