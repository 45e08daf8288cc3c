// Writing a report's custom function to a repository, reading one back into
// a report, and following the functions a repository function calls.
#include "formula/repository/FLRepositoryConnection.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/names/FormulaReservedWords.h"
#include "formula/repository/CustomFunctionTexts.h"
#include "formula/repository/RepositoryFunctionListing.h"
#include "formula/repository/RepositoryStatuses.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/strings/TextComparison.h"
#include "report/definition/RDReportDefinition.h"
#include "report/repository/RepositoryServices.h"

#include <memory>
#include <new>

namespace {

// Message numbers; checkRepositoryFunctionName loads their texts with the title as argument.
constexpr uint32_t RepositoryEmptyName = 18101;
constexpr uint32_t RepositoryBadName = 18102;
constexpr uint32_t RepositoryReservedName = 18103;

// Functions that call each other are followed no deeper than this, so
// that a repository cannot make the walk exhaust the stack.
constexpr int32_t MaxDependeeDepth = 256;
// More arguments than any function is written with: a damaged entry.
constexpr int32_t MaxRepositoryArguments = 256;

uint32_t repositoryRefused(HRESULT result)
{
    // Callers get the one status for whichever repository call failed; the mapped cause goes along
    // as the second argument.
    return ReportError(RepositoryStatus::FunctionRefused, MapRepositoryResult(result));
}

// 0, or 14593 with the text of what is wrong with the repository's title.
uint32_t checkRepositoryFunctionName(const CString& title)
{
    uint32_t reason = 0;
    // The order picks the message: an empty title is reported as empty rather than as a bad name,
    // and the reserved words are consulted only for a well-formed name.
    if (title.IsEmpty())
        reason = RepositoryEmptyName;
    else if (!IsValidFormulaName(title))
        reason = RepositoryBadName;
    else if (IsReservedWord(title))
        reason = RepositoryReservedName;
    if (!reason)
        return 0;
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(reason, {title});
    // The message text may be missing; the title is then refused with the same status and an empty
    // text.
    return ReportError(Status::NotImplemented, 0, text ? CString(text.get()) : CString());
}

// The names of the custom functions the definition calls, in its order.
bool collectCalledCustomFunctions(const RDCustomFunctionFieldDefinition& definition, CSStringArray& names)
{
    for (int32_t i = 0; i < definition.getNReferencedFields(); ++i) {
        const RDFieldDefinition* field = definition.getReferencedField(i);
        // Gaps and references to other kinds of field are passed over, so the list can be shorter
        // than the number of referenced fields.
        if (field && field->isCustomFunctionField() && !names.add(field->getName()))
            return false;
    }
    return true;
}

bool holdsNameNoCase(const CSStringArray& names, const CString& name)
{
    for (int32_t i = 0; i < names.getSize(); ++i) {
        if (names.getAt(i).CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

// What readCustomFunction takes from the object before it touches the
// definition, so that a failed read leaves the definition as it was.
struct RepositoryFunctionRead {
    CString title;
    CustomFunctionProperties properties;
    // Owned here until readCustomFunction releases it to the definition, so each early return
    // frees it.
    std::unique_ptr<FLCustomFunctionInfo> info;
    CString text;
    uint32_t syntax = 0;
};

uint32_t readRepositoryArguments(IRepositoryPropertySet& properties, RepositoryFunctionRead& read)
{
    int32_t count = 0;
    if (const HRESULT result = properties.getRecordCount(u"ArgumentList", count); FAILED(result))
        return repositoryRefused(result);
    // Tested before any record is fetched: 256 arguments are read, while 257 or a negative count
    // are refused.
    if (count < 0 || count > MaxRepositoryArguments)
        return ReportError(RepositoryStatus::FunctionRefused, 0, u"more arguments than a custom function takes");
    // The names accepted so far, kept only to find an argument name that occurs twice, compared
    // without case.
    CSStringArray names;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IRepositoryPropertySet> record;
        if (const HRESULT result = properties.getRecord(u"ArgumentList", i, record.out()); FAILED(result))
            return repositoryRefused(result);
        if (!record)
            return ReportError(RepositoryStatus::FunctionRefused);
        CString name;
        CString type;
        CString description;
        CSStringArray defaults;
        // Each step runs only when the one before succeeded, so `result` ends up holding the first
        // failure and one test after the chain covers them all.
        HRESULT result = record->getText(u"ArgumentName", name);
        if (SUCCEEDED(result))
            result = record->getText(u"ArgumentType", type);
        if (SUCCEEDED(result))
            result = record->getText(u"ArgumentDescription", description);
        if (SUCCEEDED(result))
            result = record->getTextList(u"ArgumentDefaultValues", defaults);
        if (FAILED(result))
            return repositoryRefused(result);
        // The function's text declares its arguments by these names and types.
        if (!IsValidFormulaName(name) || IsReservedWord(name) || holdsNameNoCase(names, name))
            return ReportError(RepositoryStatus::FunctionRefused, 0, u"argument name: " + name);
        // None stands for a text that names no type: "Currency Range" is accepted because case
        // does not count, "money" is refused.
        const FLValueType argumentType = ParseCustomFunctionTypeName(type);
        if (argumentType == FLType::None)
            return ReportError(RepositoryStatus::FunctionRefused, 0, u"argument type: " + type);
        // The function information and the argument block must grow together, because position i
        // in both describes the same argument. When one append fails the two may differ in length,
        // but they are part of `read`, which the caller then discards.
        if (!names.add(name) || !read.info->addArgument(name, static_cast<int32_t>(argumentType))
            || !read.properties.arguments.append(description, defaults))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t readRepositoryObject(IRepositoryObject& object, uint32_t version, RepositoryFunctionRead& read)
{
    RepositoryFunctionListing listing;
    if (const uint32_t status = ReadRepositoryFunctionListing(object, listing)) {
        // 14598 passes through as it is; another status is wrapped in 14598 and becomes its second
        // argument, so that 14598 is never wrapped in itself.
        if (status == RepositoryStatus::FunctionRefused)
            return status;
        return ReportError(RepositoryStatus::FunctionRefused, status);
    }
    read.title = listing.title;
    // Tested before the remaining parts are read, because the title becomes the definition's name.
    if (const uint32_t status = checkRepositoryFunctionName(read.title))
        return status;
    CustomFunctionProperties& block = read.properties;
    HRESULT result = object.getAuthor(block.author);
    if (SUCCEEDED(result))
        result = object.getSynopsis(block.synopsis);
    if (SUCCEEDED(result))
        result = listing.properties->getText(u"HelpText", block.helpText);
    if (FAILED(result))
        return repositoryRefused(result);
    // The identifier and the version it was opened with are stored as a pair, in the same two
    // fields that addCustomFunction fills after a save.
    block.repositoryIndex = listing.id;
    block.repositoryIndexValue = static_cast<int32_t>(version);
    block.exposedInExperts = static_cast<int16_t>(listing.exposedInExperts);
    block.category = listing.category;
    // Must exist before the arguments are read, since readRepositoryArguments adds to it without a
    // test.
    read.info.reset(new (std::nothrow) FLCustomFunctionInfo(static_cast<int32_t>(listing.returnType)));
    if (!read.info)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = readRepositoryArguments(*listing.properties.get(), read))
        return status;
    // The call hands back a name too, but it is not used: the listing's title names the function.
    CString formulaName;
    if (const HRESULT formula = object.getFormula(formulaName, read.text, read.syntax); FAILED(formula))
        return repositoryRefused(formula);
    return 0;
}

void markConnectedToRepository(RDCustomFunctionFieldDefinition& definition)
{
    // The whole block is copied, changed and set again, so that the identifier, version, texts and
    // arguments in it are kept. State flag 0 means unmodified.
    CustomFunctionProperties block = definition.getProperties();
    block.repositoryStateFlag = 0;
    block.fromRepository = 1;
    definition.setProperties(block);
}

} // namespace

uint32_t FLRepositoryConnection::addCustomFunction(const CString& key, RDCustomFunctionFieldDefinition& definition)
{
    // Paired with the releaseUse at the end. The method has a single exit for that reason; a
    // return added in between would leave the use standing.
    definition.addUse();
    const FLCustomFunctionInfo* functionInfo = definition.getEffectiveFunctionInfo();
    const CustomFunctionProperties& block = definition.getProperties();
    // The identifier is passed empty: saveCustomFunction fills it in when the name is already
    // indexed, and otherwise it stays empty and leads to an add. Without function information the
    // return type is None, which is written as the empty text.
    FLCustomFunctionIndexInfo indexInfo(definition.getName(), block.category,
        static_cast<uint16_t>(block.exposedInExperts),
        functionInfo ? static_cast<FLValueType>(functionInfo->getReturnType()) : FLType::None, CString());
    const uint32_t status = saveCustomFunction(key, definition, indexInfo);
    if (status == 0) {
        // Set before markConnectedToRepository, which takes a fresh copy of the block. In the
        // other order this copy, taken earlier, would put the old flags back.
        CustomFunctionProperties saved = definition.getProperties();
        saved.repositoryIndex = indexInfo.repositoryId;
        saved.repositoryIndexValue = static_cast<int32_t>(indexInfo.repositoryVersion);
        definition.setProperties(saved);
        markConnectedToRepository(definition);
    }
    definition.releaseUse();
    return status;
}

uint32_t FLRepositoryConnection::saveCustomFunction(const CString& key, RDCustomFunctionFieldDefinition& definition,
    FLCustomFunctionIndexInfo& indexInfo)
{
    FLRepositoryInfo* info = nullptr;
    CSMapStringToOb* index = nullptr;
    if (const uint32_t status = findRepositoryAndIndex(key, info, index))
        return status;
    // The identifier taken over here decides the rest of the save: with it commitCustomFunction
    // updates the existing object. For a name that is not indexed, the identifier the caller
    // passed is left as it is.
    if (const FLCustomFunctionIndexInfo* entry = findEntry(*index, indexInfo.name)) {
        indexInfo.repositoryId = entry->repositoryId;
        // The entry was found without case, so the spelling can still differ: saving "NetPrice"
        // over an indexed "netprice" renames the object first, saving "netprice" again does not.
        if (CompareStrings(entry->name, indexInfo.name) != 0) {
            if (const HRESULT result = info->handle->renameObject(entry->repositoryId, indexInfo.name);
                FAILED(result))
                return repositoryRefused(result);
        }
    }
    ComPtr<IRepositoryObject> object;
    // A fresh object is filled for an update as well; commitCustomFunction hands it over together
    // with the existing identifier.
    if (const HRESULT result = info->handle->createObject(object.out()); FAILED(result))
        return MapRepositoryResult(result);
    if (!object)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = writeObject(*object.get(), definition, indexInfo))
        return status;
    // The index is touched only after the repository has accepted the object, so a refused write
    // or commit leaves the entries as they were. enterEntry must also come after this because the
    // commit fills in the identifier and version it copies.
    if (const uint32_t status = commitCustomFunction(*info, object.get(), indexInfo))
        return status;
    if (!enterEntry(*index, indexInfo))
        return ReportError(Status::MemoryFull);
    return 0;
}

uint32_t FLRepositoryConnection::writeObject(IRepositoryObject& object, RDCustomFunctionFieldDefinition& definition,
    const FLCustomFunctionIndexInfo& indexInfo)
{
    const CustomFunctionProperties& block = definition.getProperties();
    CSStringArray dependees;
    // Gathered before the first put, so a shortage of memory here leaves the object untouched.
    if (!collectCalledCustomFunctions(definition, dependees))
        return ReportError(Status::MemoryFull);
    ComPtr<IRepositoryPropertySet> properties;
    HRESULT result = object.putAuthor(block.author);
    if (SUCCEEDED(result))
        result = object.putSynopsis(block.synopsis);
    if (SUCCEEDED(result))
        result = object.getProperties(properties.out());
    if (FAILED(result))
        return MapRepositoryResult(result);
    if (!properties)
        return ReportError(Status::MemoryFull);
    result = properties->putText(u"Category", indexInfo.category);
    if (SUCCEEDED(result))
        result = properties->putText(u"ExposedInExperts", BooleanText(indexInfo.exposedInExperts != 0));
    if (SUCCEEDED(result))
        result = properties->putText(u"ReturnType", CustomFunctionTypeName(indexInfo.returnType));
    if (SUCCEEDED(result))
        result = properties->putText(u"HelpText", block.helpText);
    if (SUCCEEDED(result))
        result = properties->putTextList(u"Dependees", dependees);
    // The loop below only adds records; clearing first makes the list hold this function's
    // arguments and no others, in their order.
    if (SUCCEEDED(result))
        result = properties->clearRecords(u"ArgumentList");
    if (FAILED(result))
        return MapRepositoryResult(result);
    const FLCustomFunctionInfo* functionInfo = definition.getEffectiveFunctionInfo();
    // Without function information the function is written with an empty argument list.
    const int32_t count = functionInfo ? functionInfo->getNArguments() : 0;
    const CSStringArray noDefaults;
    for (int32_t i = 0; i < count; ++i) {
        // The descriptions and defaults may cover fewer arguments than the function has. With
        // three arguments and two entries, the third is written with an empty description and an
        // empty list of defaults.
        const FLCustomFunctionArgMetaData* meta = i < block.arguments.getSize() ? block.arguments.entry(i) : nullptr;
        ComPtr<IRepositoryPropertySet> record;
        result = properties->addRecord(u"ArgumentList", record.out());
        // A missing record is looked for only after a successful call; a failed one skips the puts
        // and is answered at the end of the loop body.
        if (SUCCEEDED(result) && !record)
            return ReportError(Status::MemoryFull);
        if (SUCCEEDED(result))
            result = record->putText(u"ArgumentName", functionInfo->getArgumentName(i));
        if (SUCCEEDED(result))
            result = record->putText(u"ArgumentType",
                CustomFunctionTypeName(static_cast<FLValueType>(functionInfo->getArgumentType(i))));
        if (SUCCEEDED(result))
            result = record->putText(u"ArgumentDescription", meta ? meta->description : CString());
        if (SUCCEEDED(result))
            result = record->putTextList(u"ArgumentDefaultValues", meta ? meta->defaultValues : noDefaults);
        if (FAILED(result))
            return MapRepositoryResult(result);
    }
    result = object.putFormula(definition.getName(), definition.getFormulaText());
    // Only a syntax value up to 1 is passed on; for a higher one the text is stored and the
    // object's syntax is not set.
    if (SUCCEEDED(result) && definition.getSyntax() <= 1)
        result = object.putFormulaSyntax(definition.getSyntax());
    if (FAILED(result))
        return MapRepositoryResult(result);
    return 0;
}

uint32_t FLRepositoryConnection::commitCustomFunction(FLRepositoryInfo& info, IRepositoryObject* object,
    FLCustomFunctionIndexInfo& indexInfo)
{
    if (!info.handle)
        return ReportError(Status::NotImplemented);
    // An empty identifier is the only sign of a new function. Both branches change `indexInfo`
    // only after the repository has accepted the object, so on failure the caller still has the
    // values it passed.
    if (indexInfo.repositoryId.IsEmpty()) {
        CString id;
        if (const HRESULT result
            = info.handle->addObject(info.folderId, CustomFunctionProgramId(), indexInfo.name, object, id);
            FAILED(result))
            return MapRepositoryResult(result);
        indexInfo.repositoryId = id;
        // The add hands back an identifier but no version, so the count starts at 1 here; an
        // update stores the version it is given.
        indexInfo.repositoryVersion = 1;
        return 0;
    }
    uint32_t version = 0;
    if (const HRESULT result = info.handle->updateObject(indexInfo.repositoryId, object, version); FAILED(result))
        return MapRepositoryResult(result);
    indexInfo.repositoryVersion = version;
    return 0;
}

uint32_t FLRepositoryConnection::readCustomFunction(const CString& key, const CString& name,
    RDCustomFunctionFieldDefinition& definition)
{
    FLCustomFunctionIndexInfo* entry = nullptr;
    ComPtr<IRepositoryObject> object;
    uint32_t version = 0;
    if (const uint32_t status = openIndexedFunction(key, name, entry, object, version))
        return status;
    entry->repositoryVersion = version;
    RepositoryFunctionRead read;
    // Starts from the definition's present block so that fields the repository does not supply
    // keep their values. The arguments are emptied because the read appends: two old ones and two
    // read would otherwise give four.
    read.properties = definition.getProperties();
    read.properties.arguments.deleteAll();
    if (const uint32_t status = readRepositoryObject(*object.get(), version, read))
        return status;
    // The definition is changed only from here on, after the last step that can fail. The function
    // information passes to the definition, hence the release.
    definition.setName(read.title);
    definition.setStoredFunctionInfo(read.info.release());
    definition.setProperties(read.properties);
    definition.setFormulaText(read.text, read.syntax);
    return 0;
}

uint32_t FLRepositoryConnection::loadCustomFunction(RDFieldManager& manager, const CString& key, const CString& name,
    RDCustomFunctionFieldDefinition*& definition, bool createNew)
{
    // Cleared first, so that the caller finds no definition after any of the failures below.
    definition = nullptr;
    // The function is read into a definition of its own first. A failed read destroys it and
    // returns before the report's function is looked up.
    std::unique_ptr<RDCustomFunctionFieldDefinition> read(new (std::nothrow)
            RDCustomFunctionFieldDefinition(&manager, name));
    if (!read)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = readCustomFunction(key, name, *read))
        return status;
    RDCustomFunctionFieldDefinition* result = nullptr;
    if (createNew) {
        std::unique_ptr<RDCustomFunctionFieldDefinition> made(new (std::nothrow)
                RDCustomFunctionFieldDefinition(&manager, read->getName()));
        // Cloned and not moved, because `read` keeps its own information and is destroyed on
        // return.
        FLCustomFunctionInfo* info = CloneCustomFunctionInfo(read->getStoredFunctionInfo());
        // A missing clone is a failure only when there was something to clone. The clone may exist
        // although `made` does not, and no definition owns it yet, so it is deleted here.
        if (!made || (read->getStoredFunctionInfo() && !info)) {
            delete info;
            return ReportError(Status::MemoryFull);
        }
        made->setProperties(read->getProperties());
        made->setFormulaText(read->getFormulaText(), read->getSyntax());
        made->setStoredFunctionInfo(info);
        result = made.release();
    } else {
        // In this branch the function information that was read is dropped, both here and on the
        // result below; text, syntax and properties are what is carried over.
        read->setStoredFunctionInfo(nullptr);
        RDReportDefinition* report = manager.getReportDefinition();
        // Looked up by the repository's title, which may differ in case from the `name` the caller
        // passed.
        if (RDCustomFunctionFieldDefinition* existing = manager.findCustomFunctionField(read->getName());
            existing && report) {
            // The repository's text is taken even when it does not compile;
            // compiling reports its own errors where the function is used.
            (void)report->changeCustomFunctionText(existing, read->getFormulaText(), read->getSyntax());
        }
        // Runs whether or not the report already had the function; a text change made above does
        // not replace this step.
        result = RDCustomFunctionFieldDefinition::DuplicateCustomFunction(read.get());
        if (!result)
            return ReportError(Status::MemoryFull);
        result->setFunctionInfo(nullptr);
        result->setStoredFunctionInfo(nullptr);
    }
    // Both branches meet here. Marking comes last, so the result is connected and unmodified
    // whatever the steps above did to its flags.
    markConnectedToRepository(*result);
    definition = result;
    return 0;
}

uint32_t FLRepositoryConnection::readDependees(const CString& key, const CString& name, CSStringArray& dependees)
{
    // openIndexedFunction needs places for the entry and the version; neither is used here, and
    // the entry's version is left alone.
    FLCustomFunctionIndexInfo* entry = nullptr;
    ComPtr<IRepositoryObject> object;
    uint32_t version = 0;
    if (const uint32_t status = openIndexedFunction(key, name, entry, object, version))
        return status;
    ComPtr<IRepositoryPropertySet> properties;
    if (const HRESULT result = object->getProperties(properties.out()); FAILED(result))
        return repositoryRefused(result);
    if (!properties)
        return ReportError(RepositoryStatus::FunctionRefused, 0, name);
    // Read into a list of its own, so that a refused call adds nothing to the caller's list.
    CSStringArray read;
    if (const HRESULT result = properties->getTextList(u"Dependees", read); FAILED(result))
        return repositoryRefused(result);
    for (int32_t i = 0; i < read.getSize(); ++i) {
        if (!dependees.add(read.getAt(i)))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FLRepositoryConnection::collectDependees(const CString& key, const CString& name, CSStringArray& dependees)
{
    // The start name is not entered beforehand, so it can turn up in its own result: when A calls
    // B and B calls A, the walk from A appends B, then A, and stops because B is already held.
    return collectDependeesFrom(key, name, dependees, 0);
}

uint32_t FLRepositoryConnection::collectDependeesFrom(const CString& key, const CString& name,
    CSStringArray& dependees, int32_t depth)
{
    CSStringArray direct;
    // At depth 0 this failure reaches the caller. Deeper down the call below ignores it, so a
    // dependee that cannot be opened stays in the list without its own calls.
    if (const uint32_t status = readDependees(key, name, direct))
        return status;
    for (int32_t i = 0; i < direct.getSize(); ++i) {
        const CString& dependee = direct.getAt(i);
        // A held name is neither repeated nor read again, which ends cycles and spares a second
        // read of a function that several others call.
        if (holdsNameNoCase(dependees, dependee))
            continue;
        // Entered before its own calls are followed; otherwise functions that call each other
        // would not find one another in the list and the walk would run on to the depth limit.
        if (!dependees.add(dependee))
            return ReportError(Status::MemoryFull);
        // At depth 256 a dependee is still appended, but its own calls are no longer read.
        if (depth < MaxDependeeDepth)
            (void)collectDependeesFrom(key, dependee, dependees, depth + 1);
    }
    return 0;
}
