#pragma once
// The links to a development environment that hosts the designer (its
// root object and current project, its project's data-set classes) and to
// the data environments of its older form, whose commands are automation
// objects that may name a parent command. No such host exists on this
// platform: the operations that would reach one answer 14596 "Not
// supported."; the walk of a data environment's commands works on any
// command objects handed to it.
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The commands of a data environment, each held with a reference.
class CDEIDispatchList {
public:
    void add(IDispatch* command) { m_commands.emplace_back(command); }
    size_t getSize() const { return m_commands.size(); }
    IDispatch* getAt(size_t index) const { return index < m_commands.size() ? m_commands[index].get() : nullptr; }

private:
    std::vector<ComPtr<IDispatch>> m_commands;
};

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

// The text of the property `name` of the automation object `object` (a
// value of another type changed to text); an empty value is the empty text.
// The object's failure is returned (E_POINTER without an object).
HRESULT ReadDispatchTextProperty(IDispatch* object, const char16_t* name, CString& text);

// 0 when equal; an empty text sorts before a non-empty one.
int CompareTexts(const CString& first, const CString& second);
