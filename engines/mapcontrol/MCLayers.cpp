/*
 * Finds geoset files, turns their regions into layers of features and answers the automation calls
 * on these objects. MCLayers asks MCGeosetSource for a geoset, which is either built in or
 * resolved against the map-data folders, and MCLayer makes one numbered feature per region.
 * Objects are reference counted: an owner keeps the reference that comes with `new` and releases
 * it in its destructor. The folder list is shared by the process and has to be set before files
 * other than the sample can be found.
 */
#include "engines/mapcontrol/MCLayers.h"

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace mapcontrol {

MCFont::MCFont()
{
    setDefaultText(0, u"Arial");
    setDefaultNumber(2, VT_CY, 10);
    for (DISPID member = 3; member <= 6; ++member)
        setDefaultNumber(member, VT_BOOL, 0);
    setDefaultNumber(7, VT_I2, 400);
    setDefaultNumber(8, VT_I2, 0);
}

// Owns the reference to each of its two fonts; call hands them out as members 11 and 12, and the
// other members are plain settings.
MCStyle::MCStyle() : m_textFont(new MCFont()), m_symbolFont(new MCFont())
{
    setDefaultNumber(5, VT_I4, 0x00C0C0C0);
    setDefaultNumber(1, VT_I2, 35);
    for (DISPID member : {15, 16, 35, 38})
        setDefaultNumber(member, VT_I4, 0);
    for (DISPID member : {17, 19, 20, 33, 34})
        setDefaultNumber(member, VT_BOOL, 0);
    setDefaultText(36, u"");
    setDefaultNumber(40, VT_I2, 0);
}

MCStyle::~MCStyle()
{
    m_textFont->Release();
    m_symbolFont->Release();
}

HRESULT MCStyle::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        if (member == 11)
            return giveObject(m_textFont, result);
        if (member == 12)
            return giveObject(m_symbolFont, result);
    }
    return MCObject::call(member, flags, arguments, result);
}

// The member that answers with the style is chosen by whoever builds the holder;
// MCLabelProperties, for one, passes 1.
MCStyleHolder::MCStyleHolder(DISPID member) : m_member(member), m_style(new MCStyle()) {}

MCStyleHolder::~MCStyleHolder()
{
    m_style->Release();
}

HRESULT MCStyleHolder::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == m_member && (flags & DISPATCH_PROPERTYGET))
        return giveObject(m_style, result);
    return MCObject::call(member, flags, arguments, result);
}

// The key arrives as UTF-8 and is kept as UTF-16 text in setting 17, where key() reads it back.
MCFeature::MCFeature(int32_t featureNumber, const std::string& key, std::vector<std::vector<MapPoint>> rings)
    : m_rings(std::move(rings))
{
    setDefaultNumber(1, VT_I4, featureNumber);
    const std::u16string text = FromUtf8(key);
    setDefaultText(17, text.c_str());
}

std::string MCFeature::key() const
{
    VARIANT value;
    VariantInit(&value);
    std::vector<VARIANT*> none;
    // Reads the setting through the base class, past any override. The cast is needed because call
    // is not const; a get that fails yields an empty key.
    if (const_cast<MCFeature*>(this)->MCObject::call(17, DISPATCH_PROPERTYGET, none, &value) != S_OK)
        return std::string();
    const std::string text = ToUtf8(VariantText(&value));
    // Cleared after the text has been converted, since clearing frees the string the variant
    // holds.
    VariantClear(&value);
    return text;
}

// Holds the layer, so a set given to a script can still look features up by number after the layer
// has left the map. The layer may be null; member 9 then finds nothing.
MCFeatures::MCFeatures(MCLayer* layer) : m_layer(layer)
{
    if (m_layer)
        m_layer->AddRef();
}

MCFeatures::~MCFeatures()
{
    for (MCFeature* feature : m_items)
        feature->Release();
    if (m_layer)
        m_layer->Release();
}

// Takes a reference of its own, and the caller keeps its own too. A feature added twice is listed
// twice and released twice.
void MCFeatures::add(MCFeature* feature)
{
    feature->AddRef();
    m_items.push_back(feature);
}

HRESULT MCFeatures::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 1 && (flags & DISPATCH_PROPERTYGET)) {
        SetNumberVariant(*result, VT_I4, static_cast<double>(m_items.size()));
        return S_OK;
    }
    if (member == 2 && arguments.size() == 1) {
        const auto index = static_cast<int64_t>(VariantNumber(arguments[0]));
        // Callers count from 1: with three items 1 to 3 are valid, and 0 or a negative index is
        // refused while the number is still signed.
        if (index < 1 || index > static_cast<int64_t>(m_items.size()))
            return DISP_E_BADINDEX;
        return giveObject(m_items[static_cast<size_t>(index - 1)], result);
    }
    if (member == 4 && arguments.size() == 1) {
        auto* feature = arguments[0]->vt == VT_DISPATCH ? dynamic_cast<MCFeature*>(arguments[0]->pdispVal) : nullptr;
        if (!feature)
            return DISP_E_TYPEMISMATCH;
        add(feature);
        return S_OK;
    }
    if (member == 9 && arguments.size() == 1) {
        // Looks the number up in the set's layer, not among the features already in the set.
        MCFeature* feature = m_layer ? m_layer->featureAt(static_cast<int32_t>(VariantNumber(arguments[0]))) : nullptr;
        if (!feature)
            return DISP_E_BADINDEX;
        add(feature);
        return S_OK;
    }
    if (member == 8 && (flags & DISPATCH_PROPERTYGET)) {
        MapBounds all;
        for (const MCFeature* feature : m_items)
            for (const std::vector<MapPoint>& ring : feature->rings())
                for (const MapPoint& point : ring)
                    all.add(point);
        // A new rectangle for each get, so features added later do not change one already given
        // out. A set without points gives zeros.
        auto* bounds = new MCRectangle(all.minX, all.minY, all.maxX, all.maxY);
        result->vt = VT_DISPATCH;
        // The reference from `new` passes to the caller, so none is added or released here.
        result->pdispVal = bounds;
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

HRESULT MCFeatureFactory::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 2 && !arguments.empty()) {
        auto* source = arguments[0]->vt == VT_DISPATCH ? dynamic_cast<MCFeatures*>(arguments[0]->pdispVal) : nullptr;
        if (!source)
            return DISP_E_TYPEMISMATCH;
        std::vector<std::vector<MapPoint>> rings;
        // The rings are put one after another, not united into one outline. The new feature has
        // number 0 and no key, and belongs to no layer until member 21 of a layer copies it.
        for (const MCFeature* feature : source->items())
            rings.insert(rings.end(), feature->rings().begin(), feature->rings().end());
        result->vt = VT_DISPATCH;
        result->pdispVal = new MCFeature(0, std::string(), std::move(rings));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

MCLabelProperties::MCLabelProperties() : MCStyleHolder(1)
{
    for (DISPID member : {3, 10, 11})
        setDefaultNumber(member, VT_BOOL, 0);
    setDefaultNumber(4, VT_R8, 0);
    setDefaultNumber(5, VT_R8, 0);
    setDefaultNumber(12, VT_I2, 0);
}

// Builds the features from copies of the geoset's rings, so the geoset can go afterwards. An empty
// geoset gives a layer without features, which is how member 10 of MCLayers makes one.
MCLayer::MCLayer(const std::u16string& name, const std::u16string& file, const MCGeoset& geoset)
    : m_name(name), m_style(new MCStyle()), m_labels(new MCLabelProperties())
{
    setDefaultText(1, name.c_str());
    setDefaultText(4, file.c_str());
    for (DISPID member : {2, 3, 6, 7, 8})
        setDefaultNumber(member, VT_BOOL, member == 3 ? 1 : 0);
    setDefaultNumber(10, VT_R8, 0);
    setDefaultNumber(11, VT_R8, 0);
    // Regions; a layer of symbols would answer 2.
    setDefaultNumber(13, VT_I2, 1);
    setDefaultNumber(15, VT_I2, 0);
    // Numbers follow the geoset's order from 1, so three regions become features 1, 2 and 3.
    int32_t next = 1;
    for (const MapRegion& region : geoset.regions())
        m_features.push_back(new MCFeature(next++, region.name, region.rings));
}

MCLayer::~MCLayer()
{
    for (MCFeature* feature : m_features)
        feature->Release();
    m_style->Release();
    m_labels->Release();
}

// The pointer is borrowed: a caller that keeps it adds a reference, as MCFeatures::add does.
MCFeature* MCLayer::featureAt(int32_t featureNumber) const
{
    for (MCFeature* feature : m_features)
        if (feature->featureNumber() == featureNumber)
            return feature;
    return nullptr;
}

// Worked out afresh on each call, because member 21 can add features.
MapBounds MCLayer::bounds() const
{
    MapBounds all;
    for (const MCFeature* feature : m_features)
        for (const std::vector<MapPoint>& ring : feature->rings())
            for (const MapPoint& point : ring)
                all.add(point);
    return all;
}

// Even-odd test: each edge crossed on the way east from the point flips the answer. In a square
// from (0, 0) to (100, 100) the point (50, 50) crosses just the right side and is inside. Since
// all rings share one flag, a ring within another cuts a hole.
bool RingsHold(const std::vector<std::vector<MapPoint>>& rings, double x, double y)
{
    bool inside = false;
    for (const std::vector<MapPoint>& ring : rings) {
        // `j` trails `i` and starts at the last point, which closes the ring without a repeated
        // first point. For an empty ring the subtraction wraps, but the loop does not run and `j`
        // is not used.
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double xi = ring[i].x;
            const double yi = ring[i].y;
            const double xj = ring[j].x;
            const double yj = ring[j].y;
            // Taking one end as above and the other as not above counts a corner level with the
            // point once, not twice. It also leaves out level edges, so the division is never by
            // zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
    }
    return inside;
}

// Features may overlap, so all that hold the point are returned, in layer order and as borrowed
// pointers.
std::vector<MCFeature*> MCLayer::featuresAt(double x, double y) const
{
    std::vector<MCFeature*> found;
    for (MCFeature* feature : m_features)
        if (RingsHold(feature->rings(), x, y))
            found.push_back(feature);
    return found;
}

HRESULT MCLayer::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        if (member == 9)
            return giveObject(m_style, result);
        if (member == 5)
            return giveObject(m_labels, result);
        if (member == 32) {
            const MapBounds all = bounds();
            result->vt = VT_DISPATCH;
            result->pdispVal = new MCRectangle(all.minX, all.minY, all.maxX, all.maxY);
            return S_OK;
        }
    }
    if (member == 21 && arguments.size() == 1) {
        auto* feature = arguments[0]->vt == VT_DISPATCH ? dynamic_cast<MCFeature*>(arguments[0]->pdispVal) : nullptr;
        if (!feature)
            return DISP_E_TYPEMISMATCH;
        // The layer keeps a copy with a number of its own, and the feature passed in is left as it
        // was. With 12 features held, the copy becomes number 13.
        auto* added = new MCFeature(static_cast<int32_t>(m_features.size()) + 1, feature->key(), feature->rings());
        m_features.push_back(added);
        return giveObject(added, result);
    }
    // All three members answer with a set bound to this layer: 26 fills it with every feature, 29
    // with those at a point, and 27 leaves it empty.
    if (member == 26 || member == 27 || member == 29) {
        auto* features = new MCFeatures(this);
        if (member == 26) {
            for (MCFeature* feature : m_features)
                features->add(feature);
        } else if (member == 29) {
            // Anything but a single MCPoint gives an empty set rather than an error.
            auto* point = arguments.size() == 1 && arguments[0]->vt == VT_DISPATCH
                ? dynamic_cast<MCPoint*>(arguments[0]->pdispVal)
                : nullptr;
            if (point)
                for (MCFeature* feature : featuresAt(point->number(1), point->number(2)))
                    features->add(feature);
        }
        result->vt = VT_DISPATCH;
        result->pdispVal = features;
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

HRESULT MCLayer::put(DISPID member, const VARIANT& value)
{
    if (member == 9) {
        auto* given = value.vt == VT_DISPATCH ? dynamic_cast<MCStyle*>(value.pdispVal) : nullptr;
        if (!given)
            return DISP_E_TYPEMISMATCH;
        // The layer shares the given style instead of copying it, so later changes to that object
        // show on the layer. Putting back the style it already holds leaves the references alone.
        if (given != m_style) {
            given->AddRef();
            m_style->Release();
            m_style = given;
        }
        return S_OK;
    }
    return MCObject::put(member, value);
}

namespace {

std::vector<std::u16string>& folderList()
{
    static std::vector<std::u16string> folders;
    return folders;
}

// A relative name of plain parts: no root, no drive, no "..".
bool isPlainRelativeName(const std::filesystem::path& name)
{
    // The colon is looked for by itself because a POSIX path does not treat "C:" as a root.
    if (name.empty() || name.has_root_path() || name.native().find(':') != std::string::npos)
        return false;
    // Compared part by part, so "a..b.gst" passes and "maps/../a.gst" does not.
    for (const std::filesystem::path& part : name)
        if (part == "..")
            return false;
    return true;
}

// `path` lies inside `folder` once both are resolved.
bool liesInside(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    std::error_code error;
    // Resolving follows symbolic links, so a link inside the folder that leads out of it counts as
    // outside. A path that cannot be resolved counts as outside too.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    // Compares whole parts, not characters: "/maps2/a.gst" does not lie in "/maps". The folder's
    // parts must all match and at least one more must follow, so the folder itself is no match.
    const auto mismatch = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return mismatch.first == base.end() && mismatch.second != resolved.end();
}

} // namespace

// Replaces the whole list. Its order is the search order of ResolveLayerFile.
void SetMapDataFolders(std::vector<std::u16string> folders)
{
    folderList() = std::move(folders);
}

const std::vector<std::u16string>& MapDataFolders()
{
    return folderList();
}

GeosetStatus ResolveLayerFile(const std::u16string& name, std::string& path)
{
    std::u16string separated = name;
    // Backslashes become slashes first, so that "maps\a.gst" splits into parts for the check
    // below.
    std::replace(separated.begin(), separated.end(), u'\\', u'/');
    const std::filesystem::path relative(ToUtf8(separated));
    if (!isPlainRelativeName(relative))
        return GeosetStatus::Refused;
    for (const std::u16string& folder : folderList()) {
        const std::filesystem::path base(ToUtf8(folder));
        const std::filesystem::path candidate = base / relative;
        std::error_code error;
        // The first folder with a regular file of this name settles the answer: if that file
        // resolves to a place outside, the name is refused and later folders are not tried.
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        if (!liesInside(base, candidate))
            return GeosetStatus::Refused;
        path = candidate.string();
        return GeosetStatus::Ok;
    }
    // A name found in no folder is reported as Truncated; `path` is written just for Ok.
    return GeosetStatus::Truncated;
}

GeosetStatus MCGeosetSource::load(const std::u16string& name, MCGeoset& geoset) const
{
    // This exact name is served from code before the folders are searched, so a file of the same
    // name there is not read.
    if (name == u"Sample.gst") {
        geoset = SampleGeoset();
        return GeosetStatus::Ok;
    }
    std::string path;
    if (const GeosetStatus status = ResolveLayerFile(name, path); status != GeosetStatus::Ok)
        return status;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return GeosetStatus::Truncated;
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return geoset.read(bytes.data(), bytes.size());
}

MCLayers::~MCLayers()
{
    removeAll();
}

void MCLayers::removeAll()
{
    // Gives up the list's references; a layer that a feature set or a script still holds lives on.
    for (MCLayer* layer : m_items)
        layer->Release();
    m_items.clear();
}

bool MCLayers::addFromFile(const std::u16string& file)
{
    MCGeoset geoset;
    if (m_source.load(file, geoset) != GeosetStatus::Ok)
        return false;
    // The layer is named after the file without folder and last extension: "regions/World.v2.gst"
    // becomes "World.v2". A dot in first place is kept, so the name does not become empty.
    std::u16string name = file;
    const size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0)
        name = name.substr(0, dot);
    m_items.push_back(new MCLayer(name, file, geoset));
    return true;
}

// Counts for each candidate how many of the names are regions in it, and adds the one with the
// most. Names must match exactly; empty ones count for nothing and repeated ones count each time.
bool MCLayers::addBestGeoset(const std::vector<std::u16string>& names)
{
    std::vector<std::u16string> candidates{u"Sample.gst"};
    for (const std::u16string& folder : MapDataFolders()) {
        std::error_code error;
        // With an error code given, a folder that cannot be opened yields no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(ToUtf8(folder), error))
            if (entry.path().extension() == ".gst" && entry.is_regular_file(error))
                candidates.push_back(FromUtf8(entry.path().filename().string()));
    }
    // Directory order is not fixed, so sorting makes the choice among equals repeatable. The
    // sample stays in front.
    std::sort(candidates.begin() + 1, candidates.end());
    std::u16string best;
    size_t bestCount = 0;
    for (const std::u16string& candidate : candidates) {
        MCGeoset geoset;
        if (m_source.load(candidate, geoset) != GeosetStatus::Ok)
            continue;
        size_t count = 0;
        for (const std::u16string& name : names)
            count += !name.empty() && geoset.find(ToUtf8(name)) != nullptr ? 1 : 0;
        // A strict comparison keeps the earlier candidate on a tie, so the sample wins over a file
        // with as many matches.
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    // Without a single match no layer is added. The winner is loaded again, as the geosets read
    // for counting are not kept.
    return bestCount > 0 && addFromFile(best);
}

HRESULT MCLayers::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 1 && (flags & DISPATCH_PROPERTYGET)) {
        SetNumberVariant(*result, VT_I4, static_cast<double>(m_items.size()));
        return S_OK;
    }
    if (member == 4 && !arguments.empty()) {
        // Every reason for failing, from a refused name to a damaged file, reaches the caller as
        // E_FAIL, and the list is unchanged.
        if (!addFromFile(VariantText(arguments[0])))
            return E_FAIL;
        return giveObject(m_items.back(), result);
    }
    if ((member == 6 || member == 7) && arguments.size() == 1) {
        const auto index = static_cast<int64_t>(VariantNumber(arguments[0]));
        if (index < 1 || index > static_cast<int64_t>(m_items.size()))
            return DISP_E_BADINDEX;
        const auto at = static_cast<size_t>(index - 1);
        if (member == 6)
            return giveObject(m_items[at], result);
        // The list's reference is released before the entry goes, since erasing a raw pointer
        // releases nothing. Later layers move down by one: after removing 2, the former 3 answers
        // to 2.
        m_items[at]->Release();
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        return S_OK;
    }
    if (member == 10 && !arguments.empty()) {
        m_items.push_back(new MCLayer(VariantText(arguments[0]), std::u16string(), MCGeoset()));
        return giveObject(m_items.back(), result);
    }
    if (member == 14) {
        removeAll();
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

} // namespace mapcontrol
