// The compiled tables of the engine's type library, read through their
// accessors, give for every type, function, parameter, constant, index and
// name what the library's source declares, as the generator reads it.
#include "platform/base/Utf.h"
#include "platform/com/TypeLibraryTable.h"
#include "tools/typelibgen/TypeLibChecker.h"
#include "tools/typelibgen/TypeLibIndexes.h"
#include "tools/typelibgen/TypeLibParser.h"

#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace typelibgen;

// Both sides of the comparison start from here: the tests read the expected values from this
// library, and the indexes are built from it. A source that the parser or the checker refuses
// throws, which fails the test.
Library sourceLibrary()
{
    std::ifstream file(LUMORA_TYPE_LIBRARY_SOURCE, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Library library = ParseLibrary(text);
    CheckLibrary(library);
    // The tables leave out the interfaces kept out of the library, last.
    while (!library.types.empty() && library.types.back().notInLibrary)
        library.types.pop_back();
    // Removing from the end leaves the positions of the remaining types as they were, so type
    // indexes still match. The checker refuses a library type that follows a notinlibrary one, so
    // none of those can be left in the middle.
    return library;
}

// A text of the tables in UTF-8; "(none)" for none, as for an empty text
// of the source.
std::string tableText(const TypeLibraryTable& library, TypeLibraryText text)
{
    const char16_t* units = TextOf(library, text);
    return units ? ToUtf8(units) : "(none)";
}

// The counterpart of tableText for the source side: the source holds an empty text where the
// tables hold none, and both become "(none)". It is used for optional texts such as help strings;
// names are compared without it, so a nameless entry would fail.
std::string declared(const std::string& text)
{
    return text.empty() ? "(none)" : text;
}

// The parser has a GUID type of its own, so the two are compared field by field, the last eight
// bytes one at a time.
bool sameGuid(const GUID& guid, const Guid& source)
{
    if (guid.Data1 != source.data1 || guid.Data2 != source.data2 || guid.Data3 != source.data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (guid.Data4[i] != source.data4[i])
            return false;
    }
    return true;
}

// Dual interfaces are served as dispinterfaces.
TYPEKIND servedKindOf(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Enumeration:
        return TKIND_ENUM;
    case TypeKind::Interface:
        return TKIND_INTERFACE;
    case TypeKind::CoClass:
        return TKIND_COCLASS;
    // Dual interfaces and dispinterfaces both arrive here.
    default:
        return TKIND_DISPATCH;
    }
}

// The flags are built again from the parsed attributes and not taken from the generator. A
// restricted and hidden method gives 0x1 | 0x40 = 0x41.
WORD functionFlagsOf(const Method& method)
{
    return static_cast<WORD>((method.restricted ? FUNCFLAG_FRESTRICTED : 0) | (method.source ? FUNCFLAG_FSOURCE : 0)
        | (method.bindable ? FUNCFLAG_FBINDABLE : 0) | (method.defaultBind ? FUNCFLAG_FDEFAULTBIND : 0)
        | (method.hidden ? FUNCFLAG_FHIDDEN : 0));
}

// For example, [out, retval] gives 0x2 | 0x8 = 0xA. A default sets its own flag apart from
// optional: an [in] parameter with a default and without optional gives 0x1 | 0x20 = 0x21.
USHORT parameterFlagsOf(const Parameter& parameter)
{
    return static_cast<USHORT>((parameter.in ? PARAMFLAG_FIN : 0) | (parameter.out ? PARAMFLAG_FOUT : 0)
        | (parameter.retval ? PARAMFLAG_FRETVAL : 0) | (parameter.optional ? PARAMFLAG_FOPT : 0)
        | (parameter.defaultKind != DefaultKind::None ? PARAMFLAG_FHASDEFAULT : 0));
}

// The type follows from how the default is kept, not from the parameter's own type, so each whole
// number default is VT_I4 whatever integer type the parameter has.
VARTYPE defaultTypeOf(const Parameter& parameter)
{
    switch (parameter.defaultKind) {
    case DefaultKind::Text:
        return VT_BSTR;
    case DefaultKind::Integer:
        return VT_I4;
    case DefaultKind::Real:
        return VT_R8;
    default:
        return VT_EMPTY;
    }
}

void expectParameter(const TypeLibraryTable& library, const TypeLibraryParameter& entry, const Parameter& parameter)
{
    // The trace puts the parameter's name on each failure below, inside the traces of its function
    // and type.
    SCOPED_TRACE("parameter " + parameter.name);
    EXPECT_EQ(tableText(library, entry.name), parameter.name);
    EXPECT_EQ(entry.vt, parameter.type.vt);
    EXPECT_EQ(entry.flags, parameterFlagsOf(parameter));
    EXPECT_EQ(entry.type, parameter.type.typeIndex);
    EXPECT_EQ(entry.defaultType, defaultTypeOf(parameter));
    // A default's text is kept even when empty.
    EXPECT_EQ(tableText(library, entry.defaultValue),
        parameter.defaultKind == DefaultKind::None ? std::string("(none)") : parameter.defaultText);
}

void expectFunction(const TypeLibraryTable& library, const TypeLibraryFunction& entry, const Method& method)
{
    SCOPED_TRACE("function " + method.name);
    EXPECT_EQ(tableText(library, entry.name), method.name);
    EXPECT_EQ(entry.memid, method.id);
    // The cast relies on the parser's property kinds having the same numbers as INVOKEKIND.
    EXPECT_EQ(entry.invkind, static_cast<INVOKEKIND>(method.invokeKind));
    EXPECT_EQ(entry.flags, functionFlagsOf(method));
    EXPECT_EQ(entry.returnType, method.returnType.vt);
    EXPECT_EQ(entry.returnTypeIndex, method.returnType.typeIndex);
    EXPECT_EQ(tableText(library, entry.helpString), declared(method.helpString));
    EXPECT_EQ(entry.helpContext, method.helpContext);
    const std::span<const TypeLibraryParameter> parameters = ParametersOf(library, entry);
    // The sizes must agree before the loop indexes both lists by `p`. A failing ASSERT leaves only
    // this function; the caller goes on with the next one.
    ASSERT_EQ(parameters.size(), method.parameters.size());
    for (size_t p = 0; p < parameters.size(); ++p)
        expectParameter(library, parameters[p], method.parameters[p]);
}

// The same `t` selects the type in the tables, in the source and in the indexes, so all three must
// hold the types in one order.
void expectType(const TypeLibraryTable& library, const Library& source, const LibraryIndexes& indexes, size_t t)
{
    const Type& type = source.types[t];
    const TypeLibraryType& entry = library.types[t];
    SCOPED_TRACE("type " + type.name);
    EXPECT_EQ(tableText(library, entry.name), type.name);
    EXPECT_TRUE(sameGuid(entry.guid, type.guid));
    EXPECT_EQ(entry.kind, servedKindOf(type.kind));
    EXPECT_EQ(tableText(library, entry.helpString), declared(type.helpString));
    EXPECT_EQ(entry.helpContext, type.helpContext);
    EXPECT_EQ(entry.baseType, type.baseIndex);
    // The number of vtable slots before the type's own chain: IUnknown has 3 methods, and
    // IDispatch adds 4 to make 7.
    EXPECT_EQ(entry.vtableBase, type.dispatchBase ? 7 : 3);
    const bool vtable = type.kind == TypeKind::Interface || type.kind == TypeKind::DualInterface;
    // Only a type with a vtable can be called through a generated invoke function; enumerations,
    // coclasses and dispinterfaces must have none.
    EXPECT_EQ(InvokeOf(library, entry) != nullptr, vtable);

    const std::span<const TypeLibraryFunction> functions = FunctionsOf(library, entry);
    ASSERT_EQ(functions.size(), type.allMethods.size());
    for (size_t f = 0; f < functions.size(); ++f)
        expectFunction(library, functions[f], *type.allMethods[f]);

    const std::span<const TypeLibraryConstant> constants = ConstantsOf(library, entry);
    ASSERT_EQ(constants.size(), type.constants.size());
    for (size_t c = 0; c < constants.size(); ++c) {
        const Constant& constant = type.constants[c];
        SCOPED_TRACE("constant " + constant.name);
        EXPECT_EQ(tableText(library, constants[c].name), constant.name);
        EXPECT_EQ(constants[c].value, constant.value);
        EXPECT_EQ(tableText(library, constants[c].helpString), declared(constant.helpString));
        EXPECT_EQ(constants[c].helpContext, constant.helpContext);
    }

    const std::span<const TypeLibraryImplementedType> implemented = ImplementedTypesOf(library, entry);
    ASSERT_EQ(implemented.size(), type.implemented.size());
    for (size_t i = 0; i < implemented.size(); ++i) {
        const Implemented& declaredType = type.implemented[i];
        EXPECT_EQ(implemented[i].type, declaredType.typeIndex) << declaredType.name;
        // A [default, source] entry gives 0x1 | 0x2 = 0x3.
        const INT flags = (declaredType.isDefault ? IMPLTYPEFLAG_FDEFAULT : 0)
            | (declaredType.source ? IMPLTYPEFLAG_FSOURCE : 0)
            | (declaredType.restricted ? IMPLTYPEFLAG_FRESTRICTED : 0);
        EXPECT_EQ(implemented[i].flags, flags) << declaredType.name;
    }

    // The tables keep positions as 16-bit numbers and the indexes as size_t, so both are brought
    // to vectors of size_t. Order is compared as well as content, since these lists are sorted for
    // searching.
    const std::span<const uint16_t> byId = FunctionsByIdOf(library, entry);
    const std::span<const uint16_t> byName = MembersByNameOf(library, entry);
    EXPECT_EQ(std::vector<size_t>(byId.begin(), byId.end()), indexes.types[t].functionsById);
    EXPECT_EQ(std::vector<size_t>(byName.begin(), byName.end()), indexes.types[t].membersByName);
}

TEST(GeneratedTablesTest, EveryEntryReadsAsTheSourceDeclaresIt)
{
    const Library source = sourceLibrary();
    const TypeLibraryTable& library = LumoraDesignRunTimeTypeLibraryTable();
    const LibraryIndexes indexes = BuildIndexes(source);

    EXPECT_EQ(tableText(library, library.name), source.name);
    EXPECT_TRUE(sameGuid(library.guid, source.guid));
    EXPECT_EQ(library.majorVersion, source.major);
    EXPECT_EQ(library.minorVersion, source.minor);
    EXPECT_EQ(library.lcid, source.lcid);
    EXPECT_EQ(tableText(library, library.helpString), declared(source.helpString));
    EXPECT_EQ(tableText(library, library.helpFile), declared(source.helpFile));
    EXPECT_EQ(library.helpContext, source.helpContext);

    // The loop indexes the tables by the source's count, so the counts must agree first.
    ASSERT_EQ(library.typeCount, source.types.size());
    for (size_t t = 0; t < source.types.size(); ++t)
        expectType(library, source, indexes, t);
    // The array carries no length of its own; it has one place for each type, those without a GUID
    // included.
    EXPECT_EQ(std::vector<size_t>(library.typesByGuid, library.typesByGuid + library.typeCount), indexes.typesByGuid);

    ASSERT_EQ(library.nameCount, indexes.names.size());
    for (size_t n = 0; n < indexes.names.size(); ++n) {
        const IndexedName& name = indexes.names[n];
        const TypeLibraryName& entry = library.names[n];
        EXPECT_EQ(tableText(library, entry.name), name.name) << n;
        EXPECT_EQ(entry.type, name.type) << name.name;
        // The two kinds are different enumerations, so they are compared by number, and their
        // constants must stay in the same order.
        EXPECT_EQ(static_cast<int>(entry.kind), static_cast<int>(name.kind)) << name.name;
        EXPECT_EQ(entry.member, name.member) << name.name;
    }
}

} // namespace
