// The explorer's "Data Environment" folder: the host's data-environment
// commands by data environment and connection, each child command under its
// parent command. Parent names come from outside, so the walk places each
// command once and stops at a depth limit: a name loop cannot make it go
// round.
#include "designer/database/DbTreeCtrl.h"

#include "database/devenv/DBDevelopmentEnvironment.h"
#include "database/explorer/DbItem.h"

#include <memory>

namespace {

constexpr int32_t EnvironmentConnectionImage = 22744;
constexpr const char16_t* EnvironmentNameProperty = u"Name";
constexpr const char16_t* EnvironmentConnectionProperty = u"ConnectionName";
constexpr const char16_t* EnvironmentParentProperty = u"ParentCommandName";
constexpr const char16_t* EnvironmentShapeTextProperty = u"ShapeText";

bool environmentRead(IDispatch* command, const char16_t* name, CString& text)
{
    return command && SUCCEEDED(ReadDispatchTextProperty(command, name, text));
}

// `name` under `parent`: the parent itself or a direct child of that name,
// else a new child of `kind` and `image`.
DbItem& environmentGroup(DbItem& parent, const CString& name, int32_t kind, int32_t image)
{
    if (DbItem* found = parent.findItem(false, name, 1))
        return *found;
    auto group = std::make_unique<DbItem>(kind);
    group->setName(name);
    group->setImage(image);
    DbItem& added = *group;
    parent.addChild(std::move(group), false);
    return added;
}

DbItem& environmentCommand(DbItem& parent, const CString& name)
{
    auto command = std::make_unique<DbItem>(DbItem::TableKind);
    command->setName(name);
    command->setImage(DbTreeCtrl::TableImage);
    command->setHasChildren(false);
    command->setCommandFlag(1);
    DbItem& added = *command;
    parent.addChild(std::move(command), false);
    return added;
}

} // namespace

bool DbTreeCtrl::fillDataEnvironment(DbItem& folder)
{
    CDEIDispatchList commands;
    CDEIDispatchList connections;
    CDEIDispatchList environments;
    if (EnumerateDataEnvironments(commands, connections, environments) != 0)
        return false;
    std::vector<bool> placed(commands.getSize(), false);
    for (size_t index = 0; index < commands.getSize(); ++index) {
        IDispatch* command = commands.getAt(index);
        const CString environmentName = commands.getEnvironmentNameAt(index);
        CString parentName;
        if (placed[index] || !environmentRead(command, EnvironmentParentProperty, parentName) || !parentName.IsEmpty())
            continue;
        DbItem& environment = environmentGroup(folder, environmentName, DbItem::FolderKind, FolderImage);
        CString connectionName;
        if (!environmentRead(command, EnvironmentConnectionProperty, connectionName))
            continue;
        DbItem& connection =
            environmentGroup(environment, connectionName, DbItem::TemporaryKind, EnvironmentConnectionImage);
        CString name;
        if (!environmentRead(command, EnvironmentNameProperty, name))
            continue;
        placed[index] = true;
        addChildCommands(environmentCommand(connection, name), index, commands, placed);
    }
    return true;
}

void DbTreeCtrl::addChildCommands(DbItem& parent, size_t parentEntry, const CDEIDispatchList& list,
    std::vector<bool>& placed, int32_t depth)
{
    IDispatch* parentCommand = list.getAt(parentEntry);
    const CString environmentName = list.getEnvironmentNameAt(parentEntry);
    CString parentName;
    CString parentConnection;
    if (depth >= MaximumCommandDepth || placed.size() != list.getSize()
        || !environmentRead(parentCommand, EnvironmentNameProperty, parentName)
        || !environmentRead(parentCommand, EnvironmentConnectionProperty, parentConnection))
        return;
    for (size_t index = 0; index < list.getSize(); ++index) {
        if (placed[index])
            continue;
        IDispatch* command = list.getAt(index);
        CString childParent;
        CString childConnection;
        if (!environmentRead(command, EnvironmentParentProperty, childParent)
            || !environmentRead(command, EnvironmentConnectionProperty, childConnection))
            continue;
        if (childParent != parentName || childConnection != parentConnection
            || list.getEnvironmentNameAt(index) != environmentName)
            continue;
        CString name;
        if (!environmentRead(command, EnvironmentNameProperty, name))
            continue;
        placed[index] = true;
        DbItem& child = environmentCommand(parent, name);
        parent.setHasChildren(true);
        CString shapeText;
        if (!environmentRead(command, EnvironmentShapeTextProperty, shapeText))
            shapeText.Empty();
        child.addProperty(EnvironmentShapeTextProperty, shapeText);
        addChildCommands(child, index, list, placed, depth + 1);
    }
}
