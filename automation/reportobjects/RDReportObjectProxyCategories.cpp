// The property browser's categories of a report object's properties
// (ICategorizeProperties), by dispid, and the names of the system's own.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/strings/CSString.h"

namespace {

// Both ends are inclusive, so a single member is written with first equal to last.
struct PropertyCategoryRange {
    DISPID first;
    DISPID last;
    PROPCAT category;
};

// The object's own categories are positive numbers. The predefined PROPCAT values are negative, so
// the two sets cannot collide.
constexpr PROPCAT NumberFormatCategory = 100;
constexpr PROPCAT CurrencyFormatCategory = 101;
constexpr PROPCAT BooleanFormatCategory = 102;
constexpr PROPCAT DateFormatCategory = 103;
constexpr PROPCAT TimeFormatCategory = 104;
constexpr PROPCAT PictureFormatCategory = 105;
constexpr PROPCAT GraphFormatCategory = 106;

// The ranges do not overlap, so their order does not matter. A new member must be kept out of the
// existing ranges or split one of them. Dispids in a gap, such as 0x77 or 0x79, fall into
// PROPCAT_Misc.
constexpr PropertyCategoryRange propertyCategories[] = {
    {0x66, 0x69, PROPCAT_Position}, {0xCA, 0xCB, PROPCAT_Position},
    {0x6A, 0x71, PROPCAT_Appearance}, {0xC8, 0xC8, PROPCAT_Appearance}, {0xCC, 0xCC, PROPCAT_Appearance},
    {0xD0, 0xD0, PROPCAT_Appearance},
    {0x72, 0x74, PROPCAT_Behavior}, {0x78, 0x78, PROPCAT_Behavior}, {0x7A, 0x7B, PROPCAT_Behavior},
    {0x7D, 0x7D, PROPCAT_Behavior}, {0x9C, 0x9C, PROPCAT_Behavior}, {0xD1, 0xD1, PROPCAT_Behavior},
    {0x225, 0x225, PROPCAT_Behavior},
    {0x75, 0x75, PROPCAT_Text}, {0x1F3, 0x1F6, PROPCAT_Text}, {0x1F8, 0x1FB, PROPCAT_Text},
    {0x76, 0x76, PROPCAT_Font}, {0x1FC, 0x205, PROPCAT_Font},
    {0x7C, 0x7C, NumberFormatCategory}, {0x7E, 0x84, NumberFormatCategory}, {0x1F1, 0x1F2, NumberFormatCategory},
    {0x85, 0x88, CurrencyFormatCategory},
    {0x89, 0x89, BooleanFormatCategory},
    {0x8A, 0x92, DateFormatCategory}, {0x18F, 0x193, DateFormatCategory},
    {0x93, 0x9B, TimeFormatCategory},
    {0xED, 0xF2, PictureFormatCategory},
    {0x161, 0x16C, GraphFormatCategory}, {0x16E, 0x170, GraphFormatCategory}, {0x174, 0x174, GraphFormatCategory},
    {0x19C, 0x1B6, GraphFormatCategory}, {0x1CA, 0x1CA, GraphFormatCategory},
};

struct CategoryName {
    // The string ids have gaps, 21204 being followed by 21206 and 21211, so they are looked up
    // here and cannot be computed from the category number.
    PROPCAT category;
    UINT stringId;
};

// "Number Format:" ... "Graph Format:".
constexpr CategoryName categoryNames[] = {
    {NumberFormatCategory, 21200}, {CurrencyFormatCategory, 21201}, {BooleanFormatCategory, 21202},
    {DateFormatCategory, 21203}, {TimeFormatCategory, 21204}, {PictureFormatCategory, 21206},
    {GraphFormatCategory, 21211},
};

} // namespace

// The three IUnknown methods go to the outer proxy, so this interface shares the proxy's identity
// and lifetime and keeps no count of its own.
HRESULT RDReportObjectProxy::XCategorizeProperties::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDReportObjectProxy::XCategorizeProperties::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDReportObjectProxy::XCategorizeProperties::Release()
{
    return outer()->ExternalRelease();
}

// Answers from the table alone without reaching the report object, so the result depends only on
// the dispid.
HRESULT RDReportObjectProxy::XCategorizeProperties::MapPropertyToCategory(DISPID member, PROPCAT* category)
{
    if (!category)
        return E_POINTER;
    *category = PROPCAT_Misc;
    // The loop runs to the end even after a match. Member 0x6C lies between 0x6A and 0x71 and
    // gives PROPCAT_Appearance; a member that matches nothing keeps the PROPCAT_Misc set above.
    for (const PropertyCategoryRange& range : propertyCategories)
        if (member >= range.first && member <= range.last)
            *category = range.category;
    return S_OK;
}

// Only the seven categories numbered here have a name to give. For any other, including the
// predefined ones, the answer is S_OK with a null name.
HRESULT RDReportObjectProxy::XCategorizeProperties::GetCategoryName(PROPCAT category, LCID, BSTR* name)
{
    return outer()->runGet([&] {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        for (const CategoryName& known : categoryNames) {
            if (known.category != category)
                continue;
            CSString text;
            (void)text.loadStringSafe(known.stringId);
            return ReturnBstr(name, CString(text));
        }
        return S_OK;
    });
}
