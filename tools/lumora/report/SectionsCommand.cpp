/*
 * Lists a report's sections in one of two forms, chosen by --dispatch. The plain form walks the
 * automation collection and builds each line from the area's letters, the section's position in
 * its area and its values. The other form reads the type information the report provides at run
 * time and lists names with their DISPIDs. Both append to one string and keep `what` set to the
 * name reported on a failure, so an early return needs to pass back only the HRESULT.
 */
#include "tools/lumora/report/SectionsCommand.h"

#include "automation/areas/SectionNames.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ProvideClassInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/ReportListing.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISections.h"
#include "typelib/Lumora/Section.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The area letters of a full section name, by the area's kind.
struct SectionAreaLetters {
    LMAreaKind kind;
    const char* letters;
};

constexpr SectionAreaLetters kSectionAreaLetters[] = {
    {lmReportHeader, "RH"}, {lmPageHeader, "PH"}, {lmGroupHeader, "GH"}, {lmDetail, "D"},
    {lmGroupFooter, "GF"}, {lmPageFooter, "PF"}, {lmReportFooter, "RF"},
};

struct SectionFlagText {
    const char* name;
    // A pointer to the getter lets one loop read all the options; the name beside it serves both
    // as the printed word and as `what` on failure.
    HRESULT (ISection::*get)(VARIANT_BOOL*);
};

// The options are printed in the order of this table.
constexpr SectionFlagText kSectionFlags[] = {
    {"Suppress", &ISection::get_Suppress},
    {"NewPageBefore", &ISection::get_NewPageBefore},
    {"NewPageAfter", &ISection::get_NewPageAfter},
    {"KeepTogether", &ISection::get_KeepTogether},
    {"SuppressIfBlank", &ISection::get_SuppressIfBlank},
    {"ResetPageNumberAfter", &ISection::get_ResetPageNumberAfter},
    {"PrintAtBottomOfPage", &ISection::get_PrintAtBottomOfPage},
    {"UnderlaySection", &ISection::get_UnderlaySection},
};

// As a signed LONG this value is -1, so the colour is cast to unsigned before it is compared.
constexpr uint32_t sectionNoColour = 0xFFFFFFFFu;

// A null BSTR counts as an empty string, and SysStringLen keeps any embedded null characters. The
// text is copied; the caller still has to free the BSTR.
std::u16string sectionText(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// The area letters and group number of a section's area ("GH2").
HRESULT writeAreaLetters(IArea& area, std::string& out, const char*& what)
{
    LMAreaKind kind{};
    what = "Kind";
    if (HRESULT result = area.get_Kind(&kind); FAILED(result))
        return result;
    // A kind that is not in the table keeps the question mark. The loop does not stop at a match,
    // which changes nothing because each kind is listed once.
    const char* letters = "?";
    for (const SectionAreaLetters& entry : kSectionAreaLetters)
        letters = entry.kind == kind ? entry.letters : letters;
    out += letters;
    // Only group areas are asked for a number: the header of group 2 gives GH2, while a page
    // header stays PH.
    if (kind == lmGroupHeader || kind == lmGroupFooter) {
        SHORT group = 0;
        what = "GroupNumber";
        if (HRESULT result = area.get_GroupNumber(&group); FAILED(result))
            return result;
        out += std::to_string(group);
    }
    return S_OK;
}

// Number, height and options of one section after its name.
HRESULT writeSectionValues(ISection& section, std::string& out, const char*& what)
{
    SHORT number = 0;
    what = "Number";
    if (HRESULT result = section.get_Number(&number); FAILED(result))
        return result;
    LONG height = 0;
    what = "Height";
    if (HRESULT result = section.get_Height(&height); FAILED(result))
        return result;
    out += '\t' + std::to_string(number) + '\t' + std::to_string(height);
    for (const SectionFlagText& flag : kSectionFlags) {
        VARIANT_BOOL value = VARIANT_FALSE;
        what = flag.name;
        if (HRESULT result = (section.*flag.get)(&value); FAILED(result))
            return result;
        // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE. An option that is off
        // prints nothing, so what follows the height differs from line to line and is told apart
        // by name, not by column.
        if (value != VARIANT_FALSE)
            out += std::string("\t") + flag.name;
    }
    LONG colour = 0;
    what = "BackColor";
    if (HRESULT result = section.get_BackColor(&colour); FAILED(result))
        return result;
    if (static_cast<uint32_t>(colour) != sectionNoColour) {
        // A COLORREF holds red in its low byte.
        char text[16];
        const auto rgb = static_cast<uint32_t>(colour);
        // The low byte comes first: 0x00336699 prints as #996633. The seven characters and the
        // terminator fit the buffer.
        std::snprintf(text, sizeof(text), "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        out += std::string("\tBackColor=") + text;
    }
    BSTR css = nullptr;
    what = "CssClass";
    if (HRESULT result = section.get_CssClass(&css); FAILED(result))
        return result;
    const std::u16string cssClass = sectionText(css);
    // The text has been copied, so the BSTR is freed before the function can return.
    SysFreeString(css);
    if (!cssClass.empty())
        out += "\tCssClass=" + TerminalSafe(cssClass, Backslash::Doubled);
    out += '\n';
    return S_OK;
}

// Every section's line. Sections of one area stand together in the
// report's list, so a section's letters count the ones of its area before
// it.
HRESULT writeSections(ISections& sections, std::string& out, const char*& what)
{
    LONG count = 0;
    what = "Count";
    if (HRESULT result = sections.get_Count(&count); FAILED(result))
        return result;
    ComPtr<IArea> previousArea;
    int32_t inArea = 0;
    for (LONG i = 1; i <= count; ++i) {
        VARIANT index;
        VariantInit(&index);
        // The collection is asked by position, counted from 1, as a 32-bit integer in a VARIANT.
        index.vt = VT_I4;
        index.lVal = i;
        ComPtr<ISection> section;
        what = "Item";
        if (HRESULT result = sections.get_Item(index, section.out()); FAILED(result))
            return result;
        ComPtr<IArea> area;
        what = "Parent";
        if (HRESULT result = section->get_Parent(area.out()); FAILED(result))
            return result;
        // Two sections share an area when their parent pointers are equal, so this relies on
        // get_Parent giving the same pointer for the same area. One report header section followed
        // by two detail sections counts 1, 1, 2, which gives RHa, Da and Db.
        inArea = area.get() == previousArea.get() ? inArea + 1 : 1;
        // Holding the reference keeps the previous area alive, so no other area can turn up at its
        // address before the next comparison.
        previousArea = area;
        if (HRESULT result = writeAreaLetters(*area, out, what); FAILED(result))
            return result;
        out += CString(MakeSectionLetters(inArea).c_str()).ToUtf8();
        if (HRESULT result = writeSectionValues(*section, out, what); FAILED(result))
            return result;
    }
    return S_OK;
}

// Whether a dynamic member gives a section: its type is the Section
// coclass (the report objects' members give their kinds' coclasses).
bool isSectionMember(ITypeInfo& dispinterface, const FUNCDESC& description)
{
    // A type that cannot be resolved counts as no section: the member is left out and the listing
    // goes on.
    ComPtr<ITypeInfo> type;
    if (FAILED(dispinterface.GetRefTypeInfo(description.elemdescFunc.tdesc.hreftype, type.out())))
        return false;
    TYPEATTR* attributes = nullptr;
    if (FAILED(type->GetTypeAttr(&attributes)))
        return false;
    // The attributes belong to the type information, so the GUID is compared before they are
    // released.
    const bool section = attributes->guid == CLSID_Section;
    type->ReleaseTypeAttr(attributes);
    return section;
}

// The dynamic members of the report's class information, as a design host
// reads them: each section's dispatch name and DISPID, in DISPID order.
HRESULT writeDispatchNames(IReport& report, std::string& out, const char*& what)
{
    what = "IProvideDynamicClassInfo";
    const auto provider = ComPtr<IProvideDynamicClassInfo>::query(&report, IID_IProvideDynamicClassInfo);
    // The query gives only a pointer and no HRESULT, so a missing interface is reported as
    // E_NOINTERFACE.
    if (!provider)
        return E_NOINTERFACE;
    ComPtr<ITypeInfo> coclass;
    DWORD cookie = 0;
    what = "GetDynamicClassInfo";
    if (HRESULT result = provider->GetDynamicClassInfo(coclass.out(), &cookie); FAILED(result))
        return result;
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> dispinterface;
    // The members are the functions of the first interface the coclass lists, index 0. Each step
    // runs only if the one before it succeeded. `what` is not changed again, so a failure from
    // here on is also reported as GetDynamicClassInfo.
    HRESULT result = coclass->GetRefTypeOfImplType(0, &reference);
    if (SUCCEEDED(result))
        result = coclass->GetRefTypeInfo(reference, dispinterface.out());
    TYPEATTR* attributes = nullptr;
    if (SUCCEEDED(result))
        result = dispinterface->GetTypeAttr(&attributes);
    if (FAILED(result))
        return result;
    // The count is copied out so that the attributes can be released at once; the early returns in
    // the loop then have none to free.
    const UINT functions = attributes->cFuncs;
    dispinterface->ReleaseTypeAttr(attributes);
    std::vector<std::pair<MEMBERID, std::string>> members;
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* description = nullptr;
        if (result = dispinterface->GetFuncDesc(i, &description); FAILED(result))
            return result;
        // The id is copied and the type tested while the description is still held; after
        // ReleaseFuncDesc it may no longer be read.
        const MEMBERID member = description->memid;
        // The id is tested first, so members below the dynamic range are skipped without resolving
        // their type.
        const bool section = member >= static_cast<MEMBERID>(RDReportDocument::FirstDynamicMemberId)
            && isSectionMember(*dispinterface, *description);
        dispinterface->ReleaseFuncDesc(description);
        if (!section)
            continue;
        BSTR name = nullptr;
        if (result = dispinterface->GetDocumentation(member, &name, nullptr, nullptr, nullptr); FAILED(result))
            return result;
        members.emplace_back(member, TerminalSafe(sectionText(name)));
        SysFreeString(name);
    }
    // Pairs compare by their first part, the DISPID, and by name only when those are equal.
    std::sort(members.begin(), members.end());
    for (const auto& [member, name] : members)
        out += name + '\t' + std::to_string(member) + '\n';
    return S_OK;
}

int runSections(const CommandArguments& arguments)
{
    // Read once and captured by value, so the writer does not depend on the arguments object.
    const bool dispatch = arguments.has("--dispatch");
    return PrintReportListing(arguments.operand(0), [dispatch](IReport& report, std::string& out, const char*& what) {
        if (dispatch)
            return writeDispatchNames(report, out, what);
        ComPtr<ISections> sections;
        what = "Sections";
        if (HRESULT result = report.get_Sections(sections.out()); FAILED(result))
            return result;
        return writeSections(*sections, out, what);
    });
}

} // namespace

const std::vector<HostCommand>& SectionsCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<HostCommand> commands = {
        {"sections", "REPORT", {{"--dispatch"}},
            "Print the report's sections as an automation host reaches them, in the report's order, one line a "
            "section: the name the sections collection knows it by (RHa, PHa, GH1a, Da, Db, GF1a, RFa ...), its "
            "number from 0, its height in twips, then each option that is set (Suppress, NewPageBefore, "
            "NewPageAfter, KeepTogether, SuppressIfBlank, ResetPageNumberAfter, PrintAtBottomOfPage, "
            "UnderlaySection), a background colour as BackColor=#RRGGBB and a CSS class as CssClass=NAME, "
            "separated by tabs. With --dispatch it prints instead each section's dispatch name and DISPID, "
            "separated by a tab, as the report's dynamic class information lists them (a subreport's sections "
            "under the subreport's name, an underscore and their own), in DISPID order; a late-bound client "
            "reaches the section as a property of the report under that name, in any letter case.",
            runSections},
    };
    return commands;
}
