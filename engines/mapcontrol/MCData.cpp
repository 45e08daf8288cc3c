/*
 * Implements the COM collections behind the map control's data: datasets with their fields and
 * themes, theme properties, legends and layer matches. A dataset does its work while it is
 * constructed: it pulls rows from the host through the control's events, works out the value
 * range, then binds to a layer and reports names that layer lacks. The value range flows from the
 * dataset to its themes and on to each theme's properties, which the legend draws from. Objects
 * are reference counted, and an owner releases in its destructor what it created or took a
 * reference on.
 */
#include "engines/mapcontrol/MCData.h"

#include "engines/mapcontrol/MCControl.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

#include <algorithm>
#include <cmath>

namespace mapcontrol {

namespace {

// Rows a dataset pulls at most, whatever the host answers.
constexpr int32_t MaxDatasetRows = 100000;

// Turns the single argument of an item call into a vector position. Hosts count from 1, so with 3
// items, 1 gives position 0, 3 gives 2, and 0 or 4 fails with DISP_E_BADINDEX. Fractions are cut
// off, so 2.9 selects item 2. On failure the position is left unwritten, so callers must test the
// result first; an empty list refuses every index.
HRESULT indexed(const std::vector<VARIANT*>& arguments, size_t count, size_t& at)
{
    if (arguments.size() != 1)
        return DISP_E_BADPARAMCOUNT;
    const auto index = static_cast<int64_t>(VariantNumber(arguments[0]));
    if (index < 1 || index > static_cast<int64_t>(count))
        return DISP_E_BADINDEX;
    at = static_cast<size_t>(index - 1);
    return S_OK;
}

} // namespace

// The field's name, aggregation and type are stored as plain defaults under members 1 to 3, so
// this file needs no code of its own to read them back.
MCField::MCField(const std::u16string& name, int32_t aggregation, int32_t type)
{
    setDefaultText(1, name.c_str());
    setDefaultNumber(2, VT_I4, aggregation);
    setDefaultNumber(3, VT_I4, type);
}

MCFields::~MCFields()
{
    for (MCField* field : m_items)
        field->Release();
}

HRESULT MCFields::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 1 && (flags & DISPATCH_PROPERTYGET)) {
        SetNumberVariant(*result, VT_I4, static_cast<double>(m_items.size()));
        return S_OK;
    }
    if (member == 2 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 4)
            return DISP_E_BADPARAMCOUNT;
        auto* field = new MCField(VariantText(arguments[0]), static_cast<int32_t>(VariantNumber(arguments[2])),
            IsMissing(arguments[3]) ? 0 : static_cast<int32_t>(VariantNumber(arguments[3])));
        // The list keeps the reference that new gave, which the destructor releases.
        m_items.push_back(field);
        return giveObject(field, result);
    }
    return MCObject::call(member, flags, arguments, result);
}

MCFindMatch::MCFindMatch(const std::u16string& name, int32_t first, int32_t second)
{
    setDefaultText(1, name.c_str());
    setDefaultNumber(2, VT_I4, first);
    setDefaultNumber(3, VT_I4, second);
}

MCFindMatches::~MCFindMatches()
{
    for (MCFindMatch* match : m_items)
        match->Release();
}

HRESULT MCFindMatches::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 2 && (flags & DISPATCH_METHOD)) {
        // The position is used only after indexed has accepted it, so the vector is never read out
        // of range.
        size_t at = 0;
        if (HRESULT failed = indexed(arguments, m_items.size(), at); failed != S_OK)
            return failed;
        return giveObject(m_items[at], result);
    }
    return MCObject::call(member, flags, arguments, result);
}

MCLegend::MCLegend(MCThemeProperties* properties)
    : m_properties(properties), m_styles{new MCStyle(), new MCStyle(), new MCStyle(), new MCStyle()}
{
    // The legend holds its own reference on the properties because a host may keep the legend
    // after the theme that made both is gone.
    m_properties->AddRef();
    setDefaultNumber(1, VT_BOOL, 0);
    setDefaultNumber(2, VT_BOOL, 1);
    setDefaultText(9, u"");
    setDefaultText(10, u"");
    setDefaultNumber(14, VT_R8, 1.0);
    setDefaultNumber(15, VT_R8, 1.0);
    setDefaultNumber(17, VT_BOOL, 1);
}

MCLegend::~MCLegend()
{
    for (MCStyle* style : m_styles)
        style->Release();
    m_properties->Release();
}

HRESULT MCLegend::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    // Members 3 to 6 map to the four styles at positions 0 to 3, so member 5 gives m_styles[2].
    // The test on the member must come first, as the subtraction has no check of its own.
    if ((flags & DISPATCH_PROPERTYGET) && member >= 3 && member <= 6)
        return giveObject(m_styles[member - 3], result);
    if (member == 16 && (flags & DISPATCH_METHOD)) {
        // No dialogs in a headless engine: the user chose nothing.
        SetNumberVariant(*result, VT_BOOL, 0);
        return S_OK;
    }
    if (member == 20 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 5)
            return DISP_E_BADPARAMCOUNT;
        // The drawing context travels as a number in the first argument, followed by x, y, width
        // and height. A context of 0 draws nothing and still succeeds. Members 9 and 10 supply the
        // title and subtitle as they stand at the time of the call.
        auto* cr = reinterpret_cast<cairo_t*>(static_cast<intptr_t>(VariantNumberWord(arguments[0])));
        if (cr)
            DrawLegend(cr, *m_properties, text(9), text(10), VariantNumber(arguments[1]), VariantNumber(arguments[2]),
                VariantNumber(arguments[3]), VariantNumber(arguments[4]));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

// Makes one style holder per range, in range order. A count of 0 or less leaves the list empty,
// and colourOf then answers its fallback for every range.
MCRangeCategories::MCRangeCategories(int32_t count)
{
    for (int32_t n = 0; n < count; ++n)
        m_items.push_back(new MCStyleHolder(4));
}

MCRangeCategories::~MCRangeCategories()
{
    for (MCStyleHolder* item : m_items)
        item->Release();
}

// Ranges count from 0 here, unlike the host's item call. A range past the end gets a mid grey (192
// in each channel) instead of an error, so drawing code can ask without checking the count.
uint32_t MCRangeCategories::colourOf(size_t range) const
{
    return range < m_items.size() ? m_items[range]->style()->regionColour() : 0x00C0C0C0;
}

HRESULT MCRangeCategories::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 2 && (flags & DISPATCH_METHOD)) {
        size_t at = 0;
        if (HRESULT failed = indexed(arguments, m_items.size(), at); failed != S_OK)
            return failed;
        return giveObject(m_items[at], result);
    }
    return MCObject::call(member, flags, arguments, result);
}

// The 5 categories created here must agree with the default of 5 stored under member 2, since put
// keeps the two in step only from then on.
MCThemeProperties::MCThemeProperties() : m_ranges(new MCRangeCategories(5)), m_symbolStyle(new MCStyle())
{
    setDefaultNumber(1, VT_I2, 1);
    setDefaultNumber(2, VT_I2, 5);
    setDefaultNumber(5, VT_I2, 0);
    setDefaultNumber(6, VT_BOOL, 1);
    setDefaultNumber(11, VT_R8, 1.0);
    setDefaultNumber(12, VT_R8, 1.0);
    setDefaultNumber(14, VT_I2, 0);
    setDefaultNumber(15, VT_BOOL, 1);
}

// Accepts a range only when both ends are finite and in order; equal ends, such as 3 to 3, are
// valid. Anything else clears the range to 0 and 0 and marks it as having no values, so no NaN or
// infinity is kept.
void MCThemeProperties::setValueRange(double low, double high)
{
    m_hasValues = std::isfinite(low) && std::isfinite(high) && low <= high;
    m_low = m_hasValues ? low : 0;
    m_high = m_hasValues ? high : 0;
}

MCThemeProperties::~MCThemeProperties()
{
    m_ranges->Release();
    m_symbolStyle->Release();
}

HRESULT MCThemeProperties::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        if (member == 3)
            return giveObject(m_ranges, result);
        if (member == 13)
            return giveObject(m_symbolStyle, result);
    }
    return MCObject::call(member, flags, arguments, result);
}

HRESULT MCThemeProperties::put(DISPID member, const VARIANT& value)
{
    if (member == 2) {
        // A new number of ranges makes new categories (1 to 64).
        const auto count = static_cast<int32_t>(VariantNumber(&value));
        if (count < 1 || count > 64)
            return E_INVALIDARG;
        // The count is checked first, so a refused value leaves the old categories in place. An
        // accepted one replaces them all, even when the number is unchanged, and styles set on the
        // old ones do not carry over. A host still holding the old object keeps it alive but
        // detached from this theme.
        m_ranges->Release();
        m_ranges = new MCRangeCategories(count);
    }
    return MCObject::put(member, value);
}

// The legend is built from m_properties, so that member must be declared before m_legend: members
// are initialised in declaration order. A field list passed in is shared and gets a reference
// below; one created here already carries its own, so the destructor can release either in the
// same way.
MCTheme::MCTheme(int16_t type, MCFields* fields)
    : m_properties(new MCThemeProperties()), m_legend(new MCLegend(m_properties)), m_fields(fields ? fields : new MCFields())
{
    if (fields)
        fields->AddRef();
    setDefaultNumber(2, VT_I2, type);
}

MCTheme::~MCTheme()
{
    m_properties->Release();
    m_legend->Release();
    m_fields->Release();
}

HRESULT MCTheme::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        if (member == 4)
            return giveObject(m_legend, result);
        if (member == 7)
            return giveObject(m_properties, result);
    }
    if (member == 8 && (flags & DISPATCH_METHOD)) {
        SetNumberVariant(*result, VT_BOOL, 0);
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

// Remembers the range as well as passing it on, because themes are usually added after the dataset
// has worked it out. Themes already in the list are updated at once.
void MCThemes::setValueRange(double low, double high)
{
    m_hasValues = true;
    m_low = low;
    m_high = high;
    for (MCTheme* theme : m_items)
        theme->properties()->setValueRange(low, high);
}

MCThemes::~MCThemes()
{
    for (MCTheme* theme : m_items)
        theme->Release();
}

HRESULT MCThemes::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 2 && (flags & DISPATCH_METHOD)) {
        if (arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        // Only a field list made by this engine passes the cast. A missing argument, another type
        // or a foreign object gives null, and the theme then starts with an empty list of its own.
        MCFields* fields = arguments.size() > 1 && arguments[1]->vt == VT_DISPATCH
            ? dynamic_cast<MCFields*>(arguments[1]->pdispVal)
            : nullptr;
        auto* theme = new MCTheme(static_cast<int16_t>(VariantNumber(arguments[0])), fields);
        // A theme added after the rows were read gets the stored range here; without this it would
        // have no values to divide.
        if (m_hasValues)
            theme->properties()->setValueRange(m_low, m_high);
        m_items.push_back(theme);
        return giveObject(theme, result);
    }
    if (member == 3 && (flags & DISPATCH_METHOD)) {
        size_t at = 0;
        if (HRESULT failed = indexed(arguments, m_items.size(), at); failed != S_OK)
            return failed;
        return giveObject(m_items[at], result);
    }
    // Clears the list but keeps the stored value range, so themes added later still receive it. A
    // theme the host holds a reference on outlives the removal.
    if (member == 5) {
        for (MCTheme* theme : m_items)
            theme->Release();
        m_items.clear();
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

// Runs to the end before the collection adds the dataset, so a host handling the events raised
// here does not yet find it among the control's datasets. The order matters: rows first, then
// their range, then the layer, because matching needs the names.
MCDataset::MCDataset(MCControl& control, const std::u16string& name, const std::u16string& bindLayer,
    MCFields* fields)
    : m_name(name), m_themes(new MCThemes()), m_fields(fields ? fields : new MCFields())
{
    if (fields)
        fields->AddRef();
    // Field 1 is the row's name and fields 2 onwards are its values. A list of 3 fields therefore
    // asks three times a row and stores two values. With no list, or an empty one, only the name
    // is asked for.
    const size_t fieldCount = fields ? std::max<size_t>(fields->count(), 1) : 1;
    for (int32_t row = 1; row <= MaxDatasetRows; ++row) {
        std::vector<double> values;
        std::u16string rowName;
        bool done = false;
        for (size_t field = 1; field <= fieldCount && !done; ++field) {
            VARIANT value;
            VariantInit(&value);
            // A true answer means the rows have ended. It stops the field loop at once, and the
            // value that came with it is not kept in the dataset.
            done = control.fireRequestData(name, row, static_cast<int16_t>(field), value);
            if (field == 1)
                rowName = VariantText(&value);
            else
                values.push_back(VariantNumber(&value));
            VariantClear(&value);
        }
        // The row in which the end was signalled is dropped whole, even if some of its fields were
        // already answered. Names and values are pushed together, so both vectors keep the same
        // length and row n sits at position n - 1 in each.
        if (done)
            break;
        m_names.push_back(rowName);
        m_values.push_back(std::move(values));
    }
    // The themes' ranges divide the values of the first value field.
    if (!m_names.empty()) {
        // Starts from row 1 so that the range comes from real data. When the rows carry names
        // only, valueOf answers 0 throughout and the range is 0 to 0. With no rows at all, no
        // range is set.
        double low = valueOf(1, 2);
        double high = low;
        for (size_t row = 2; row <= m_names.size(); ++row) {
            low = std::min(low, valueOf(row, 2));
            high = std::max(high, valueOf(row, 2));
        }
        m_themes->setValueRange(low, high);
    }
    // Without layers the engine finds the geography of the names itself.
    if (control.layers()->items().empty())
        static_cast<void>(control.layers()->addBestGeoset(m_names));
    // The layer asked for, else the one whose regions match the most names;
    // the host chooses among layers that match as well.
    std::vector<std::pair<MCLayer*, int32_t>> candidates;
    // A layer asked for by name becomes a candidate without any check of its features. If two
    // layers share that name, both are candidates and the host decides.
    for (MCLayer* layer : control.layers()->items()) {
        if (!bindLayer.empty()) {
            if (layer->name() == bindLayer)
                candidates.push_back({layer, 0});
            continue;
        }
        // Counts matching pairs of row and feature, not distinct names: one row whose name is the
        // key of two features adds 2, and a repeated row name counts each time. Empty names never
        // match. The work grows with rows times features.
        int32_t matched = 0;
        for (const std::u16string& rowName : m_names)
            for (const MCFeature* feature : layer->features())
                if (!rowName.empty() && FromUtf8(feature->key()) == rowName)
                    ++matched;
        if (matched > 0)
            candidates.push_back({layer, matched});
    }
    // A single candidate is bound without asking the host. Several go out in layer order with
    // their match counts, and the host answers with a position from 1: for two candidates, 2 takes
    // the second, while 0 or 3 binds none.
    if (candidates.size() == 1) {
        m_layer = candidates.front().first;
    } else if (candidates.size() > 1) {
        auto* matches = new MCFindMatches();
        for (const auto& [layer, matched] : candidates)
            matches->add(new MCFindMatch(layer->name(), matched, static_cast<int32_t>(layer->features().size())));
        const int16_t choice = control.fireResolveDataBind(static_cast<int16_t>(candidates.size()), matches);
        matches->Release();
        if (choice >= 1 && static_cast<size_t>(choice) <= candidates.size())
            m_layer = candidates[static_cast<size_t>(choice - 1)].first;
    }
    if (m_layer) {
        // The reference keeps the layer valid for the dataset's lifetime, even if the control
        // drops it from its layers.
        m_layer->AddRef();
        for (size_t row = 0; row < m_names.size(); ++row) {
            bool found = false;
            for (const MCFeature* feature : m_layer->features())
                found = found || FromUtf8(feature->key()) == m_names[row];
            // Raised once for each row whose name is no feature's key, with the row counted from
            // 1. Repeated names are reported for each of their rows.
            if (!found)
                control.fireDataMismatch(name, static_cast<int32_t>(row + 1), m_names[row]);
        }
    }
}

MCDataset::~MCDataset()
{
    if (m_layer)
        m_layer->Release();
    m_themes->Release();
    m_fields->Release();
}

// Row and field use the host's numbering, so valueOf(3, 2) reads m_values[2][0]. The checks on row
// < 1 and field < 2 must precede the subtractions, which would wrap on unsigned numbers. Anything
// out of range answers 0, including field 1, which is the name.
double MCDataset::valueOf(size_t row, size_t field) const
{
    if (row < 1 || row > m_values.size() || field < 2 || field - 2 >= m_values[row - 1].size())
        return 0;
    return m_values[row - 1][field - 2];
}

HRESULT MCDataset::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        switch (member) {
        case 2:
            SetNumberVariant(*result, VT_I4, static_cast<double>(m_names.size()));
            return S_OK;
        case 3:
            return giveObject(m_fields, result);
        case 4:
            return giveObject(m_themes, result);
        case 7:
            return giveObject(m_layer, result);
        case 9: {
            if (arguments.size() != 2)
                return DISP_E_BADPARAMCOUNT;
            // The row is a number from 1 or a feature: the row of its key
            // (a feature no row names answers nothing).
            auto row = static_cast<size_t>(VariantNumber(arguments[0]));
            const auto field = static_cast<size_t>(VariantNumber(arguments[1]));
            if (arguments[0]->vt == VT_DISPATCH) {
                const auto* feature = dynamic_cast<MCFeature*>(arguments[0]->pdispVal);
                if (!feature)
                    return DISP_E_TYPEMISMATCH;
                // The search takes the first row with that name, so later duplicates are reachable
                // only by number. The position found is raised by 1 to join the same path as a
                // numbered row.
                const auto named = std::find(m_names.begin(), m_names.end(), FromUtf8(feature->key()));
                if (named == m_names.end())
                    return S_OK;
                row = static_cast<size_t>(named - m_names.begin()) + 1;
            }
            if (row < 1 || row > m_names.size())
                return DISP_E_BADINDEX;
            // Field 1 answers the name as a newly allocated string that the caller frees. Other
            // fields answer a number, and a field the row lacks gives 0 instead of an error, while
            // a bad row has already failed above.
            if (field == 1) {
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocString(m_names[row - 1].c_str());
            } else {
                SetNumberVariant(*result, VT_R8, valueOf(row, field));
            }
            return S_OK;
        }
        default:
            break;
        }
    }
    return MCObject::call(member, flags, arguments, result);
}

MCDatasets::~MCDatasets()
{
    removeAll();
}

void MCDatasets::removeAll()
{
    // Drops only the collection's references; a dataset the host still holds lives on together
    // with its themes and layer.
    for (MCDataset* dataset : m_items)
        dataset->Release();
    m_items.clear();
}

HRESULT MCDatasets::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 1 && (flags & DISPATCH_PROPERTYGET)) {
        SetNumberVariant(*result, VT_I4, static_cast<double>(m_items.size()));
        return S_OK;
    }
    if (member == 2 && (flags & DISPATCH_METHOD)) {
        // Type, source, name, geographic field, bind layer, fields, two more.
        if (arguments.size() != 8)
            return DISP_E_BADPARAMCOUNT;
        MCFields* fields = arguments[6]->vt == VT_DISPATCH ? dynamic_cast<MCFields*>(arguments[6]->pdispVal) : nullptr;
        // Constructing the dataset raises the host's events, so this call returns only after all
        // rows are read and the layer is settled. A missing bind layer becomes an empty name,
        // which makes the dataset look for layers by matching names.
        auto* dataset = new MCDataset(m_control, VariantText(arguments[2]),
            IsMissing(arguments[5]) ? std::u16string() : VariantText(arguments[5]), fields);
        m_items.push_back(dataset);
        return giveObject(dataset, result);
    }
    if (member == 6) {
        removeAll();
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

} // namespace mapcontrol
