#pragma once
// The engine's layers: each shows the regions of one geoset as features
// (numbered from 1, keyed by the region's name), with a style and label
// properties whose settings the engine keeps, and the collection of layers
// a map draws from first to last.
#include "engines/mapcontrol/MCGeometry.h"
#include "engines/mapcontrol/MCGeoset.h"

#include <memory>
#include <string>
#include <vector>

namespace mapcontrol {

// A font (name, size as currency, bold, italic, underline, strikethrough,
// weight, character set: DISPIDs 0, 2 to 8).
class MCFont : public MCObject {
public:
    MCFont();
};

// A style: region colour (5), the text (11) and symbol (12) fonts and the
// symbol settings.
class MCStyle : public MCObject {
public:
    MCStyle();
    uint32_t regionColour() const { return static_cast<uint32_t>(number(5)); }

protected:
    ~MCStyle() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCFont* m_textFont;
    MCFont* m_symbolFont;
};

// An object whose one child object is a style at `member` (a title at 2,
// label properties at 1, a range category at 4).
class MCStyleHolder : public MCObject {
public:
    explicit MCStyleHolder(DISPID member);
    MCStyle* style() const { return m_style; }

protected:
    ~MCStyleHolder() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    DISPID m_member;
    MCStyle* m_style;
};

// A layer's label properties: their style (1), three flags (3, 10, 11),
// two numbers (4, 5) and a 16-bit setting (12).
class MCLabelProperties : public MCStyleHolder {
public:
    MCLabelProperties();
};

class MCLayer;

class MCFeature : public MCObject {
public:
    MCFeature(int32_t number, const std::string& key, std::vector<std::vector<MapPoint>> rings);
    int32_t featureNumber() const { return static_cast<int32_t>(number(1)); }
    std::string key() const;
    const std::vector<std::vector<MapPoint>>& rings() const { return m_rings; }

private:
    std::vector<std::vector<MapPoint>> m_rings;
};

class MCFeatures : public MCObject {
public:
    explicit MCFeatures(MCLayer* layer);
    void add(MCFeature* feature);
    const std::vector<MCFeature*>& items() const { return m_items; }

protected:
    ~MCFeatures() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCLayer* m_layer;
    std::vector<MCFeature*> m_items;
};

// Combines a collection of features into one.
class MCFeatureFactory : public MCObject {
protected:
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
};

class MCLayer : public MCObject {
public:
    MCLayer(const std::u16string& name, const std::u16string& file, const MCGeoset& geoset);
    const std::u16string& name() const { return m_name; }
    const std::vector<MCFeature*>& features() const { return m_features; }
    MCFeature* featureAt(int32_t number) const;
    MCStyle* style() const { return m_style; }
    MapBounds bounds() const;
    // The features whose rings hold the map point.
    std::vector<MCFeature*> featuresAt(double x, double y) const;

protected:
    ~MCLayer() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
    HRESULT put(DISPID member, const VARIANT& value) override;

private:
    std::u16string m_name;
    MCStyle* m_style;
    MCLabelProperties* m_labels;
    std::vector<MCFeature*> m_features;
};

// Where the layers find their geosets: "Sample.gst" is the built-in
// sample; any other name is a file inside one of the map-data folders (the
// first that holds it), read with the default limits. A report names its
// layer files, so an absolute name, a name with a ".." part, or one whose
// file (links followed) lies outside the folder is refused.
class MCGeosetSource {
public:
    virtual ~MCGeosetSource() = default;
    [[nodiscard]] virtual GeosetStatus load(const std::u16string& name, MCGeoset& geoset) const;
};

// The map-data folders, in search order (none until the host sets them).
void SetMapDataFolders(std::vector<std::u16string> folders);
const std::vector<std::u16string>& MapDataFolders();
// The file a layer name stands for, or Refused (an absolute name, a ".."
// part, an empty name) or Truncated (no folder holds it).
[[nodiscard]] GeosetStatus ResolveLayerFile(const std::u16string& name, std::string& path);

class MCLayers : public MCObject {
public:
    explicit MCLayers(const MCGeosetSource& source) : m_source(source) {}
    const std::vector<MCLayer*>& items() const { return m_items; }
    void removeAll();
    // Adds the layers of a geoset file at the end; false when it cannot be read.
    bool addFromFile(const std::u16string& file);
    // Finds the geography of names itself: of the sample and the ".gst"
    // files of the map-data folders, adds the one whose regions match the
    // most names; false when none matches any.
    bool addBestGeoset(const std::vector<std::u16string>& names);

protected:
    ~MCLayers() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    const MCGeosetSource& m_source;
    std::vector<MCLayer*> m_items;
};

// Point in polygon by the even-odd rule over every ring.
bool RingsHold(const std::vector<std::vector<MapPoint>>& rings, double x, double y);

} // namespace mapcontrol
