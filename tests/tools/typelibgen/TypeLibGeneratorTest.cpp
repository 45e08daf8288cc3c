/*
 * Small type library sources, built from shared text pieces, are run through the parser, the
 * checker, the index builder and the emitter, and through the generator program itself. Faulty
 * sources must raise a SourceError with the right line and message. Sound ones are emitted in
 * memory, and the tests search the library header, the type headers and the table source for
 * expected text. The program tests run the tool through the shell in a temporary folder and look
 * at its exit status, its error text and the files it leaves. Line numbers and type positions in
 * the expectations depend on the layout of the shared pieces.
 */
#include "tools/typelibgen/TypeLibChecker.h"
#include "tools/typelibgen/TypeLibEmitter.h"
#include "tools/typelibgen/TypeLibIndexes.h"
#include "tools/typelibgen/TypeLibParser.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace typelibgen;

const std::string header = "library L {\n uuid 11111111-2222-3333-4444-555555555555;\n version 1.0;\n}\n";
// These differ from the library's GUID and from one another in the last byte alone, which gives
// them a known order: 55 for the library, then 56, 57 and 58.
constexpr const char* guid2 = "11111111-2222-3333-4444-555555555556";
constexpr const char* guid3 = "11111111-2222-3333-4444-555555555557";
constexpr const char* guid4 = "11111111-2222-3333-4444-555555555558";

std::string dual(const std::string& body, const std::string& name = "IThing", const std::string& base = "IDispatch",
    const char* guid = guid2)
{
    return "dual interface " + name + " : " + base + " {\n uuid " + guid + ";\n" + body + "}\n";
}

// One faulty source with the line and message it must be reported with. The name also becomes part
// of the test's name, so names must stay different once their punctuation is replaced.
struct Fault {
    const char* name;
    std::string source;
    int line;
    const char* message; // a part of the message
};

const Fault faults[] = {
    {"no library", "enum E { a = 1 }", 1, "must begin with 'library'"},
    {"library without uuid", "library L { version 1.0; }", 1, "no uuid"},
    {"library without version", "library L { uuid 11111111-2222-3333-4444-555555555555; }", 1, "no version"},
    {"bad version", "library L {\n version 10; }", 2, "not a version"},
    {"unknown library statement", "library L {\n uuid 11111111-2222-3333-4444-555555555555;\n colour 3; }", 3,
        "unknown library statement 'colour'"},
    {"short GUID", "library L { uuid 1111-2222; }", 1, "expected a GUID"},
    {"unclosed text", "library L {\n helpstring \"open;\n}", 2, "text is not closed"},
    {"unclosed comment", header + "/* never\nclosed", 5, "comment is not closed"},
    {"stray character", header + "enum E { a = 1 } @", 5, "unexpected '@'"},
    {"bad escape", "library L { helpstring \"a\\qb\"; }", 1, "unknown escape"},
    {"not UTF-8", "library L { helpstring \"\xC3(\"; }", 1, "not UTF-8"},
    {"unknown declaration", header + "struct S { }", 5, "unknown declaration 'struct'"},
    {"enum without constants", header + "enum E { }", 5, "has no constants"},
    {"constant without value", header + "enum E {\n a\n}", 7, "expected '='"},
    {"constant out of range", header + "enum E { a = 0x100000000 }", 5, "not a whole number in range"},
    {"duplicate constant", header + "enum E { a = 1 }\nenum F {\n a = 2 }", 7, "constant a is declared twice"},
    {"interface without uuid", header + "dual interface I : IDispatch { }", 5, "has no uuid"},
    {"duplicate type ignoring case", header + dual("") + dual("", "ITHING", "IDispatch", guid3), 8, "declared twice"},
    {"member without id", header + dual(" HRESULT Go();\n"), 7, "has no id"},
    {"dual member not HRESULT", header + dual(" [id(1)] long Go();\n"), 7, "must return HRESULT"},
    {"unknown type", header + dual(" [id(1)] HRESULT Go([in] Widget w);\n"), 7, "unknown type Widget"},
    {"out by value", header + dual(" [id(1)] HRESULT Go([out] long x);\n"), 7, "must be a pointer"},
    {"retval not last", header + dual(" [id(1)] HRESULT Go([out, retval] long* x, [in] long y);\n"), 7,
        "[retval] must be the last"},
    {"optional long without default", header + dual(" [id(1)] HRESULT Go([in, optional] long x);\n"), 7,
        "must be a VARIANT or have a default"},
    {"required after optional", header + dual(" [id(1)] HRESULT Go([in, optional] VARIANT x, [in] long y);\n"), 7,
        "follows an optional one"},
    {"text default of a number", header + dual(" [id(1)] HRESULT Go([in, defaultvalue(\"x\")] long y);\n"), 7,
        "does not fit its type"},
    {"unknown constant default", header + dual(" [id(1)] HRESULT Go([in, defaultvalue(nothing)] long y);\n"), 7,
        "unknown constant nothing"},
    {"too many stars", header + dual(" [id(1)] HRESULT Go([in] long** y);\n"), 7, "too many '*'"},
    {"interface by value", header + dual(" [id(1)] HRESULT Go([in] IDispatch d);\n"), 7, "too few '*'"},
    {"same id twice", header + dual(" [id(1)] HRESULT Go();\n [id(1)] HRESULT Stop();\n"), 8, "taken by Go"},
    {"same member twice", header + dual(" [id(1)] HRESULT Go();\n [id(1)] HRESULT Go();\n"), 8, "declared twice"},
    {"get without result", header + dual(" [id(1), propget] HRESULT Size();\n"), 7, "has no result"},
    {"put returning", header + dual(" [id(1), propput] HRESULT Size([out, retval] long* v);\n"), 7,
        "returns nothing"},
    {"putref of a number", header + dual(" [id(1), propputref] HRESULT Size([in] long v);\n"), 7,
        "must be an interface or a VARIANT"},
    {"two property kinds", header + dual(" [id(1), propget, propput] HRESULT Size([in] long v);\n"), 7,
        "one kind of property"},
    {"unknown attribute", header + dual(" [id(1), fast] HRESULT Go();\n"), 7, "unknown member attribute 'fast'"},
    {"base declared later", header + dual("", "IDerived", "IThing") + dual("", "IThing", "IDispatch", guid3), 5,
        "must be declared before"},
    {"dual on a custom base",
        header + "interface IBase : IUnknown { uuid " + guid3 + "; }\n" + dual("", "IThing", "IBase"), 6,
        "must derive from IDispatch or a dual interface"},
    {"in-out interface pointer", header + dual(" [id(1)] HRESULT Swap([in, out] IThing** other);\n"), 7,
        "not supported"},
    {"retval in a dispinterface",
        header + "dispinterface E { uuid " + guid2 + ";\n [id(1)] void Go([out, retval] long* x); }", 6,
        "[retval] is for interfaces"},
    {"coclass of an unknown interface", header + "coclass C { uuid " + guid2 + ";\n [default] interface IMissing; }",
        6, "unknown interface IMissing"},
    {"interface listed twice",
        header + dual("") + "coclass C { uuid " + guid3 + ";\n [default] interface IThing;\n interface IThing; }", 10,
        "listed twice"},
    {"two default interfaces",
        header + dual("") + dual("", "IOther", "IDispatch", guid3) + "coclass C { uuid " + guid4
            + ";\n [default] interface IThing;\n [default] interface IOther;\n [default, source] interface IOther; }",
        13, "a second default interface"},
    {"uuid of another type", header + dual("") + "dispinterface E { uuid " + guid2 + "; }", 8, "is that of IThing"},
    {"uuid of the library", header + "dispinterface E { uuid 11111111-2222-3333-4444-555555555555; }", 5,
        "is that of L"},
    {"notinlibrary dual", header + "dual interface I : IDispatch { uuid " + guid2 + "; notinlibrary; }", 5,
        "only an interface derived from IUnknown"},
    {"library type after a notinlibrary one",
        header + "interface I : IUnknown { uuid " + guid2 + "; notinlibrary; }\n" + dual("", "IThing", "IDispatch", guid3),
        6, "must be declared before the notinlibrary"},
    {"library type naming a notinlibrary one",
        header + dual(" [id(1)] HRESULT Go([out] IOut** out);\n")
            + "interface IOut : IUnknown { uuid " + guid3 + "; notinlibrary; }", 7, "IOut is notinlibrary"},
    {"dispinterface named as interface",
        header + "dispinterface E { uuid " + guid2 + "; }\ncoclass C { uuid " + guid3 + ";\n interface E; }", 7,
        "is not an interface"},
};

class SourceFaultTest : public ::testing::TestWithParam<Fault> {};

// Runs once for each row of the table.
TEST_P(SourceFaultTest, IsReportedAtItsLine)
{
    const Fault& fault = GetParam();
    try {
        // Parsing and checking share one try block, because a row does not say which of the two
        // must find its fault.
        Library library = ParseLibrary(fault.source);
        CheckLibrary(library);
        // Reached only when both stages accept the source. FAIL returns from the test and throws
        // nothing here, so the handler below does not see it.
        FAIL() << "accepted:\n" << fault.source;
    } catch (const SourceError& error) {
        // The line must match exactly, while the message need only contain the given part, so its
        // wording can grow around that part.
        EXPECT_EQ(error.line(), fault.line) << error.what();
        EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SourceFaultTest, ::testing::ValuesIn(faults),
    [](const ::testing::TestParamInfo<Fault>& info) {
        // GoogleTest allows only letters, digits and underscores here, so "in-out interface
        // pointer" becomes "in_out_interface_pointer".
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
        return name;
    });

// The whole path from source text to generated text, without touching the disk. A source with a
// fault throws out of here and fails the test. The last argument is the path by which generated
// code includes the library header; type headers are included from a folder of the same name, as
// "typelib/Test/Kind.h".
EmittedLibrary emit(const std::string& source)
{
    Library library = ParseLibrary(source);
    CheckLibrary(library);
    return EmitLibrary(library, "Test.tlsrc", "typelib/Test.h");
}

// The content of the type header `fileName`; empty when there is none.
std::string headerNamed(const EmittedLibrary& emitted, const std::string& fileName)
{
    for (const EmittedHeader& header : emitted.typeHeaders) {
        if (header.fileName == fileName)
            return header.content;
    }
    // ADD_FAILURE marks the test as failed and lets it continue, as ASSERT cannot be used in a
    // function that returns a value. It matters for callers that check for the absence of a text,
    // which an empty result would satisfy.
    ADD_FAILURE() << "no header " << fileName;
    return {};
}

// The line of the first generated entry (or the `nth` after it) that
// begins with the name `name`, its text's offset shown as '#'; an empty
// text when there is none, a note when the offset is not that name's in
// the library's texts.
std::string entryNamed(const std::string& source, const std::string& name, size_t nth = 0)
{
    // The emitter puts each entry's name in a comment before the offset of its text, and that
    // comment is what is searched for.
    const std::string opening = "{/* " + name + " */ ";
    size_t start = source.find(opening);
    // Each step starts one character past the last match, so that the same entry is not found
    // again.
    for (; nth > 0 && start != std::string::npos; --nth)
        start = source.find(opening, start + 1);
    if (start == std::string::npos)
        return {};
    const size_t digits = start + opening.size();
    // The offset is the run of digits after the opening; `end` is the first character past it.
    const size_t end = source.find_first_not_of("0123456789", digits);
    const std::string offset = source.substr(digits, end - digits);
    if (offset.empty() || source.find("/* " + offset + " */ u\"" + name + "\\0\"\n") == std::string::npos)
        return "no text " + name + " at " + offset;
    // The offset is replaced by '#' and the rest of the line is kept, so expectations survive a
    // change of the other texts, which would move every offset after them.
    return opening + "#" + source.substr(end, source.find('\n', end) - end);
}

TEST(TypeLibEmitterTest, DeclaresInterfacesInSourceOrderWithPropertyNames)
{
    // `delete` and `new` are legal names in the source but keywords in C++, so the output must
    // give them a trailing underscore. The value -2147483648 is there because C++ has no such
    // literal of type int: 2147483648 does not fit before the minus is applied, hence the expected
    // -2147483647 - 1.
    EmittedLibrary emitted = emit(header + "enum Kind { kFirst = 1, delete = -2147483648 }\n"
        + dual(" [id(1), propget] HRESULT Size([out, retval] long* value);\n"
               " [id(1), propput] HRESULT Size([in] long value);\n"
               " [id(2), propputref] HRESULT Peer([in] IThing* value);\n"
               " [id(3)] HRESULT Go([in] Kind kind, [in] SAFEARRAY(BSTR) names, [out] IThing** next, [in] long new);\n")
        + "dispinterface IEvents { uuid " + guid3 + ";\n [id(1)] void Done(); }\n");
    // Each text with the header it belongs in: the library's, or a type's.
    const std::pair<const char*, const char*> expected[] = {
        {"",
            "constexpr GUID LIBID_L = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};"},
        {"", "#include \"typelib/Test/Kind.h\"\n#include \"typelib/Test/IThing.h\"\n#include \"typelib/Test/IEvents.h\"\n"},
        {"", "const TypeLibraryTable& LTypeLibraryTable();"},
        {"Kind.h", "enum Kind : LONG {\n    kFirst = 1,\n    delete_ = -2147483647 - 1,\n};"},
        {"IThing.h",
            "struct IThing : IDispatch {\n"
            "    virtual HRESULT get_Size(LONG* value) = 0;\n"
            "    virtual HRESULT put_Size(LONG value) = 0;\n"
            "    virtual HRESULT putref_Peer(IThing* value) = 0;\n"
            "    virtual HRESULT Go(Kind kind, SAFEARRAY* names, IThing** next, LONG new_) = 0;\n"},
        {"IThing.h", "#include \"typelib/Test/Kind.h\""},
        {"IThing.h", "constexpr IID IID_IThing = "},
        {"IEvents.h", "constexpr IID DIID_IEvents = "},
    };
    // One header for each of Kind, IThing and IEvents.
    ASSERT_EQ(emitted.typeHeaders.size(), 3u);
    for (const auto& [file, text] : expected) {
        // An empty file name stands for the library's own header.
        const std::string& content = *file ? headerNamed(emitted, file) : emitted.header;
        EXPECT_NE(content.find(text), std::string::npos) << text << "\n--- " << file << "\n" << content;
    }
    // The `next` argument arrives as an IDispatch**, which cannot be passed as an IThing**. The
    // generated call therefore writes to a local, a2, and stores it through the argument
    // afterwards.
    const char* tables[] = {
        "#include \"typelib/Test.h\"",
        "const HRESULT result = object->Go(static_cast<Kind>(arguments[0].lVal), arguments[1].parray, &a2, arguments[3].lVal);",
        "*arguments[2].ppdispVal = a2;",
        "RegisterTypeLibraryTable(&table)",
    };
    for (const char* text : tables)
        EXPECT_NE(emitted.source.find(text), std::string::npos) << text << "\n---\n" << emitted.source;
    // The -1 says that the type refers to no type of the library.
    EXPECT_EQ(entryNamed(emitted.source, "names"),
        "{/* names */ #, VT_ARRAY | VT_BSTR, PARAMFLAG_FIN, -1, VT_EMPTY, TypeLibraryNoText},")
        << emitted.source;
    // Here the type index is 1, the position of IThing after Kind at 0.
    EXPECT_EQ(entryNamed(emitted.source, "next"),
        "{/* next */ #, VT_BYREF | VT_DISPATCH, PARAMFLAG_FOUT, 1, VT_EMPTY, TypeLibraryNoText},")
        << emitted.source;
}

TEST(TypeLibEmitterTest, ANotInLibraryInterfaceIsDeclaredButLeftOutOfTheTables)
{
    // IData comes last, as the checker demands of a notinlibrary interface, and it may still name
    // the library's IThing.
    EmittedLibrary emitted = emit(header + dual(" [id(1)] HRESULT Go();\n")
        + "interface IData : IUnknown {\n uuid " + guid3 + ";\n notinlibrary;\n"
          " HRESULT GetThing([out] IThing** thing);\n HRESULT GetSize([out] long* size);\n}\n");
    const std::string data = headerNamed(emitted, "IData.h");
    EXPECT_NE(data.find("constexpr IID IID_IData = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, "
                        "0x55, 0x57}};"), std::string::npos) << data;
    EXPECT_NE(data.find("struct IData : IUnknown {\n    virtual HRESULT GetThing(IThing** thing) = 0;\n"
                        "    virtual HRESULT GetSize(LONG* size) = 0;\n"), std::string::npos) << data;
    // C++ code that includes the library header gets the interface as well, although the type
    // library does not describe it.
    EXPECT_NE(emitted.header.find("#include \"typelib/Test/IData.h\""), std::string::npos) << emitted.header;
    // Neither the interface nor its members may leave a trace in the table source, whether as an
    // entry, a text or an invoke function.
    EXPECT_EQ(emitted.source.find("IData"), std::string::npos) << emitted.source;
    EXPECT_EQ(emitted.source.find("GetThing"), std::string::npos) << emitted.source;
    // The count given to the tables is 1, though the source declares two interfaces.
    EXPECT_NE(emitted.source.find("types, 1, typesByGuid"), std::string::npos) << emitted.source;
}

TEST(TypeLibEmitterTest, AnOleFontTravelsAsADispatchWithItsPlatformDeclaration)
{
    // The getter and the putref are two functions with one id, and each has a parameter named
    // `font`, so the source holds two entries of that name.
    EmittedLibrary emitted = emit(header
        + dual(" [id(0x76), propget] HRESULT Font([out, retval] IFontDisp** font);\n"
               " [id(0x76), propputref] HRESULT Font([in] IFontDisp* font);\n"));
    const std::string thing = headerNamed(emitted, "IThing.h");
    EXPECT_NE(thing.find("#include \"platform/com/OleFont.h\""), std::string::npos) << thing;
    EXPECT_NE(thing.find("    virtual HRESULT get_Font(IFontDisp** font) = 0;\n"
                         "    virtual HRESULT putref_Font(IFontDisp* font) = 0;\n"), std::string::npos) << thing;
    // The first entry is the getter's. Only the start of the entry is compared, so the type index
    // and default that follow are left open.
    const std::string retval = entryNamed(emitted.source, "font");
    EXPECT_TRUE(retval.starts_with("{/* font */ #, VT_BYREF | VT_DISPATCH, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL"))
        << retval << "\n---\n" << emitted.source;
    // An nth of 1 moves on to the second entry, the putref's: passed by value as a dispatch
    // pointer and without VT_BYREF.
    const std::string put = entryNamed(emitted.source, "font", 1);
    EXPECT_TRUE(put.starts_with("{/* font */ #, VT_DISPATCH, PARAMFLAG_FIN")) << put << "\n---\n" << emitted.source;
    // The font header is included only where a font is used; a library without one must not depend
    // on it.
    const std::string plain = headerNamed(emit(header + dual(" [id(1)] HRESULT Go();\n")), "IThing.h");
    EXPECT_EQ(plain.find("OleFont.h"), std::string::npos) << plain;
}

TEST(TypeLibEmitterTest, TextsBecomeUtf16Literals)
{
    // The literal is split before "e" because a hexadecimal escape takes every hex digit that
    // follows, so \x9F and e would be read as one number.
    EmittedLibrary emitted = emit(
        "library L { uuid 11111111-2222-3333-4444-555555555555; version 1.0; helpstring \"Gr\xC3\xBC\xC3\x9F" "e \\\"\xF0\x9F\x98\x80\\\"\\tend\"; }\n");
    EXPECT_NE(emitted.source.find("u\"Gr\\u00FC\\u00DFe \\\"\\U0001F600\\\"\\011end\\0\""), std::string::npos)
        << emitted.source;
}

// A library whose types use one another: IDerived derives from IBase and
// takes a Kind, IOther points to IDerived.
std::string usingLibrary(const std::string& otherExtra = "", const std::string& kindExtra = "")
{
    // Gives the types in the order Kind, IBase, IDerived, IOther. `otherExtra` adds lines inside
    // IOther and `kindExtra` adds text after the first constant, so a caller can alter one type
    // and leave the text of the others alone.
    return header + "enum Kind { kOne = 1" + kindExtra + " }\n"
        + dual(" [id(1)] HRESULT Start();\n", "IBase", "IDispatch", guid2)
        + dual(" [id(2)] HRESULT Turn([in] Kind kind);\n", "IDerived", "IBase", guid3)
        + "interface IOther : IUnknown {\n uuid " + guid4 + ";\n HRESULT Take([in] IDerived* derived);\n" + otherExtra
        + "}\n";
}

TEST(TypeLibEmitterTest, ATypeHeaderHoldsOnlyWhatItsTypeUses)
{
    EmittedLibrary emitted = emit(usingLibrary());
    // Deriving from IBase and taking a Kind by value both need the full declarations, so both
    // headers are included.
    const std::string derived = headerNamed(emitted, "IDerived.h");
    EXPECT_NE(derived.find("#include \"typelib/Test/IBase.h\""), std::string::npos) << derived;
    EXPECT_NE(derived.find("#include \"typelib/Test/Kind.h\""), std::string::npos) << derived;
    EXPECT_EQ(derived.find("IOther"), std::string::npos) << derived;
    const std::string other = headerNamed(emitted, "IOther.h");
    // A pointer needs no more than a forward declaration. The newlines around it make sure that it
    // is a line of its own and not part of another declaration.
    EXPECT_NE(other.find("\nstruct IDerived;\n"), std::string::npos) << other;
    EXPECT_EQ(other.find("#include \"typelib/Test/IDerived.h\""), std::string::npos) << other;
    // IBase does not use Kind, so its header must not mention it, although its derived type does.
    const std::string base = headerNamed(emitted, "IBase.h");
    EXPECT_EQ(base.find("Kind"), std::string::npos) << base;
}

// Keeps the cost of an edit down: code that includes only the headers of unchanged types need not
// be compiled again.
TEST(TypeLibEmitterTest, AnEditOfOneTypeChangesOnlyItsHeader)
{
    const EmittedLibrary before = emit(usingLibrary());
    const struct {
        const char* name;
        EmittedLibrary after;
        const char* changed;
    } edits[] = {
        {"a method added to IOther", emit(usingLibrary(" HRESULT Drop();\n")), "IOther.h"},
        {"a constant added to Kind", emit(usingLibrary("", ", kTwo = 2")), "Kind.h"},
    };
    for (const auto& edit : edits) {
        // The library header lists the type headers and not their content, so an edit inside a
        // type leaves it as it was.
        EXPECT_EQ(edit.after.header, before.header) << edit.name;
        // The loop below pairs the headers by position, which needs equal counts.
        ASSERT_EQ(edit.after.typeHeaders.size(), before.typeHeaders.size()) << edit.name;
        for (size_t i = 0; i < before.typeHeaders.size(); ++i) {
            const EmittedHeader& old = before.typeHeaders[i];
            const EmittedHeader& now = edit.after.typeHeaders[i];
            EXPECT_EQ(now.fileName, old.fileName);
            // Checks both directions at once: the edited type's header must differ, and each other
            // header must be the same.
            EXPECT_EQ(now.content != old.content, now.fileName == edit.changed) << edit.name << ": " << now.fileName;
        }
    }
}

// The text of the invoke function of `type` in a generated source.
std::string invokeOf(const std::string& source, const std::string& type)
{
    const size_t start = source.find("HRESULT invoke_" + type + "(");
    if (start == std::string::npos)
        return {};
    // The function ends at the first closing brace that stands at the start of a line, as inner
    // braces are indented. The 3 takes in the characters of "\n}\n", so the result includes the
    // brace and its newline.
    return source.substr(start, source.find("\n}\n", start) + 3 - start);
}

TEST(TypeLibEmitterTest, ADerivedInvokeHandsInheritedFunctionsToItsBase)
{
    // Functions are numbered along the whole chain: IBase has Start as 0 and Stop as 1, so Turn of
    // IDerived is 2. ISame adds no function to those of IBase.
    EmittedLibrary emitted = emit(header
        + dual(" [id(1)] HRESULT Start();\n [id(2)] HRESULT Stop([in] long code);\n", "IBase", "IDispatch", guid2)
        + dual(" [id(3)] HRESULT Turn([in] long by);\n", "IDerived", "IBase", guid3)
        + dual("", "ISame", "IBase", guid4));
    const std::string derived = invokeOf(emitted.source, "IDerived");
    // Numbers below 2 belong to the base and are passed on unchanged; the derived switch starts
    // where the base stops.
    EXPECT_NE(derived.find("    if (function < 2)\n"
                           "        return invoke_IBase(static_cast<IBase*>(object), function, arguments);\n"
                           "    switch (function) {\n"
                           "    case 2:\n"
                           "        return object->Turn(arguments[0].lVal);\n"),
        std::string::npos)
        << derived;
    // An inherited call made here as well would duplicate the base's code, so the inherited names
    // must not appear.
    EXPECT_EQ(derived.find("Start"), std::string::npos) << derived;
    EXPECT_EQ(derived.find("Stop"), std::string::npos) << derived;
    const std::string same = invokeOf(emitted.source, "ISame");
    // With no functions of its own the type hands over every number, without a test or a switch.
    EXPECT_NE(same.find("    return invoke_IBase(static_cast<IBase*>(object), function, arguments);\n}\n"), std::string::npos)
        << same;
    EXPECT_EQ(same.find("switch"), std::string::npos) << same;
    const std::string base = invokeOf(emitted.source, "IBase");
    EXPECT_NE(base.find("    case 1:\n        return object->Stop(arguments[0].lVal);\n"), std::string::npos) << base;
}

TEST(TypeLibIndexesTest, IndexesSortAsTheRuntimeSearches)
{
    // Names that differ in case, a constant and a function of one name in
    // two types, and names whose order depends on folding to upper case
    // ('Z' sorts before '_', 'z' after it).
    Library library = ParseLibrary(header + "enum Mode { Zeta = 1, alpha = 2, alZ = 3, al_b = 4 }\n"
        + dual(" [id(5)] HRESULT ZETA([in] long mode);\n"
               " [id(2), propget] HRESULT Alpha([out, retval] long* v);\n"
               " [id(2), propput] HRESULT Alpha([in] long v);\n",
            "IThing", "IDispatch", guid3)
        + "coclass Thing { uuid " + guid2 + ";\n [default] interface IThing; }\n");
    CheckLibrary(library);
    const LibraryIndexes indexes = BuildIndexes(library);
    // The enumeration at 0 sorts first. Thing, at 2, has the GUID ending in 56 and so comes before
    // IThing, at 1, which ends in 57.
    EXPECT_EQ(indexes.typesByGuid, (std::vector<size_t>{0, 2, 1})) << "the enumeration has no GUID";
    ASSERT_EQ(indexes.types.size(), 3u);
    // Compared in upper case the order is ALPHA, ALZ, AL_B, ZETA: 'Z' is 0x5A and '_' is 0x5F.
    // Folding to lower case would put al_b before alZ.
    EXPECT_EQ(indexes.types[0].membersByName, (std::vector<size_t>{1, 2, 3, 0}));
    EXPECT_TRUE(indexes.types[0].functionsById.empty());
    // The ids are 5, 2 and 2, so the two Alpha functions come first. They share an id and stay in
    // source order, 1 before 2.
    EXPECT_EQ(indexes.types[1].functionsById, (std::vector<size_t>{1, 2, 0}));
    // The name order is ALPHA, ALPHA, ZETA, and again the equal names stay in source order.
    EXPECT_EQ(indexes.types[1].membersByName, (std::vector<size_t>{1, 2, 0}));
    EXPECT_TRUE(indexes.types[2].membersByName.empty());
    std::vector<std::string> names;
    for (const IndexedName& entry : indexes.names) {
        // Indexed by the number of the entry's kind, so this list must follow the order of that
        // enumeration.
        const char* kinds[] = {"type", "function", "parameter", "constant"};
        names.push_back(entry.name + " " + std::to_string(entry.type) + " " + kinds[static_cast<int>(entry.kind)] + " "
            + std::to_string(entry.member));
    }
    // Each entry reads as name, type index, kind and member. Names equal but for case are ordered
    // by type, so alpha of type 0 precedes Alpha of type 1. For a parameter the member is the
    // index of its function, not of the parameter: both `v` entries are first parameters, of
    // functions 1 and 2.
    const std::vector<std::string> expected = {"alpha 0 constant 1", "Alpha 1 function 1", "Alpha 1 function 2",
        "alZ 0 constant 2", "al_b 0 constant 3", "IThing 1 type 0", "Mode 0 type 0", "mode 1 parameter 0",
        "Thing 2 type 0", "v 1 parameter 1", "v 1 parameter 2", "Zeta 0 constant 0", "ZETA 1 function 0"};
    EXPECT_EQ(names, expected);
}

TEST(TypeLibGeneratorToolTest, FailsWithFileAndLine)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto source = folder.path() / "Broken.tlsrc";
    std::ofstream(source) << header << "enum E {\n a = x }\n";
    const auto tool = testpaths::programFolder() / "lumora_typelibgen";
    const auto errors = folder.path() / "errors.txt";
    // The tool takes the source, the header and the table file in that order. The shell sends its
    // error output to a file, where the test can read it.
    const std::string command = tool.string() + " " + source.string() + " " + (folder.path() / "B.h").string() + " "
        + (folder.path() / "B.cpp").string() + " 2> " + errors.string();
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(errors);
    std::string message;
    std::getline(in, message);
    // Checks the whole line, as its form of path, line and message is what lets an editor or a
    // build jump to the fault.
    EXPECT_EQ(message, source.string() + ":6: expected a number but found 'x'");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "B.h")) << "nothing is written for a faulty source";

    // The same command is run again on a corrected source, which shows that the failure above came
    // from the source and not from the command line.
    std::ofstream(source, std::ios::trunc) << header << "enum E { a = 1 }\n";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "B.h"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "B.cpp"));
}

// Runs the generator on `source` into `folder` (B.h, B/, B.cpp), with the
// build's list of types when there is one; its errors go to errors.txt.
int runTool(const std::filesystem::path& folder, const std::filesystem::path& source, const std::string& types = "")
{
    // `types` is added without quotes, so the shell splits it at the spaces and the tool receives
    // one argument for each type. When it is empty no argument is added, and the tool runs without
    // a list to compare.
    const auto tool = testpaths::programFolder() / "lumora_typelibgen";
    const std::string command = tool.string() + " " + source.string() + " " + (folder / "B.h").string() + " "
        + (folder / "B.cpp").string() + (types.empty() ? "" : " " + types) + " 2> " + (folder / "errors.txt").string();
    return std::system(command.c_str());
}

std::string firstLineOf(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty line, so this can be used in a failure message
    // whether or not the tool wrote any errors.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string contentOf(const std::filesystem::path& path)
{
    // Opened as binary so that the comparison sees the bytes as they were written, with no change
    // of line ends.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TypeLibGeneratorToolTest, RewritesOnlyChangedFilesAndRemovesDroppedTypes)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto source = folder.path() / "B.tlsrc";
    std::ofstream(source) << usingLibrary();
    ASSERT_EQ(runTool(folder.path(), source), 0) << firstLineOf(folder.path() / "errors.txt");
    const auto types = folder.path() / "B";
    // Every file the generator makes for this source: the two named on the command line and one
    // header for each of the four types.
    const std::filesystem::path written[] = {folder.path() / "B.h", folder.path() / "B.cpp", types / "Kind.h",
        types / "IBase.h", types / "IDerived.h", types / "IOther.h"};
    // Every file is made old, so that a rewrite shows whenever it happens.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& path : written) {
        // The file must exist before its time is set, since last_write_time throws for a missing
        // one.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::filesystem::last_write_time(path, old);
    }

    // IOther changes; IDerived, which it points to, and the rest do not.
    std::ofstream(source, std::ios::trunc) << usingLibrary(" HRESULT Drop();\n");
    ASSERT_EQ(runTool(folder.path(), source), 0) << firstLineOf(folder.path() / "errors.txt");
    for (const auto& path : written) {
        // The table source changes too, because it describes the added Drop. B.h is not listed
        // here: it only includes the type headers, and their names are the same.
        const bool changes = path.filename() == "IOther.h" || path.filename() == "B.cpp";
        // Any time other than the old one counts as a rewrite, so a file written again with equal
        // content would fail here.
        EXPECT_EQ(std::filesystem::last_write_time(path) != old, changes) << path;
    }
    // A new time alone would not show that the edit reached the header.
    EXPECT_NE(contentOf(types / "IOther.h").find("Drop()"), std::string::npos);

    // A type dropped from the source loses its header.
    std::ofstream(source, std::ios::trunc) << header << "enum Kind { kOne = 1 }\n";
    ASSERT_EQ(runTool(folder.path(), source), 0) << firstLineOf(folder.path() / "errors.txt");
    // Kind is still declared, so removing the dropped types must not take its header along.
    EXPECT_TRUE(std::filesystem::exists(types / "Kind.h"));
    for (const char* dropped : {"IBase.h", "IDerived.h", "IOther.h"})
        EXPECT_FALSE(std::filesystem::exists(types / dropped)) << dropped;
    // The library header must drop its include as well, or it would name a file that is gone.
    EXPECT_EQ(contentOf(folder.path() / "B.h").find("IBase"), std::string::npos);
}

TEST(TypeLibGeneratorToolTest, RefusesABuildListOfOtherTypes)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto source = folder.path() / "B.tlsrc";
    std::ofstream(source) << usingLibrary();
    // The list leaves out IDerived, which the source declares.
    EXPECT_NE(runTool(folder.path(), source, "Kind IBase IOther"), 0);
    // This message carries no line number, since the fault lies in the list as a whole and not at
    // a place in the source. It names both lists and the remedy.
    EXPECT_EQ(firstLineOf(folder.path() / "errors.txt"),
        source.string() + ": the build expects the types Kind IBase IOther but the source declares Kind IBase "
                          "IDerived IOther; configure the build again");
    // The list is compared before anything is written, so a refusal leaves no partial output.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "B.h"));
    // The same four names with two exchanged are refused as well.
    EXPECT_NE(runTool(folder.path(), source, "Kind IDerived IBase IOther"), 0) << "the order counts";
    EXPECT_EQ(runTool(folder.path(), source, "Kind IBase IDerived IOther"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "B" / "IDerived.h"));
}

// The source folder the build was configured from, as its cache records it.
std::filesystem::path configuredSourceFolder()
{
    // The cache lies in the build folder, one level above the folder that holds the programs.
    std::ifstream cache(testpaths::programFolder().parent_path() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a test for a prefix. What follows the key is the path.
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    }
    return {};
}

// The build lists a library's types without the generator, which must not
// be fooled by comments, texts and the interfaces a coclass names.
TEST(TypeLibGeneratorToolTest, TheBuildListsTheTypesTheSourceDeclares)
{
    const std::filesystem::path sourceFolder = configuredSourceFolder();
    ASSERT_TRUE(std::filesystem::exists(sourceFolder / "cmake" / "LumoraTypeLibrary.cmake")) << sourceFolder;
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // Holds what could mislead a reader that looks only for keywords: declarations inside both
    // kinds of comment, a closing brace inside a comment, declarations and an escaped quote inside
    // texts, a keyword and its name on separate lines, and interface lines inside a coclass. The
    // expected list is Kind;IThing;IEvents;Thing.
    const auto tricky = folder.path() / "Tricky.tlsrc";
    std::ofstream(tricky) << header << "// interface ICommented : IUnknown { }\n/* enum Hidden { a = 1 }\n * } */\n"
                          << "enum Kind { [helpstring(\"coclass Fake { } // \\\" interface Quoted\")] kOne = 1 }\n"
                          << dual(" [id(1), helpstring(\"{ enum\")] HRESULT Go();\n", "IThing")
                          << "dispinterface\n  IEvents { uuid " << guid3 << "; }\n"
                          << "coclass Thing { uuid " << guid4 << ";\n [default] interface IThing;\n"
                          << " [default, source] dispinterface IEvents; }\n";
    const std::filesystem::path sources[] = {tricky, sourceFolder / "resources" / "typelib" / "Lumora.tlsrc",
        sourceFolder / "tests" / "fixtures" / "typelib" / "TypeInfoFixture.tlsrc",
        sourceFolder / "tests" / "fixtures" / "typelib" / "DualObjectFixture.tlsrc"};
    for (const auto& source : sources) {
        // The source is parsed but not checked, and the notinlibrary interfaces are kept, as they
        // have headers too and the build must list them.
        Library library = ParseLibrary(contentOf(source));
        std::string declared;
        // The names are joined by semicolons, the separator of a CMake list.
        for (const Type& type : library.types)
            declared += (declared.empty() ? "" : ";") + type.name;
        const auto listed = folder.path() / "listed.txt";
        // The -D settings come before -P, because CMake defines them for the script only in that
        // order.
        const std::string command = "cmake -DLIBRARY_SOURCE=" + source.string() + " -DLISTED=" + listed.string()
            + " -P " + (sourceFolder / "tests" / "tools" / "typelibgen" / "ListTypes.cmake").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The listing must match exactly, including the order, which the generator also insists on
        // when it is given a list.
        EXPECT_EQ(contentOf(listed), declared) << source;
    }
}

} // namespace
