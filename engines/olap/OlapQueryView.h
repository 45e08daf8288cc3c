#pragma once
// A query view of the stand-in: its name, the cube it reads, the dimensions
// on its three orientations (1 columns, 2 rows, 3 slicer) and its source, a
// view it takes its data from or none when it reads the cube itself. A view
// is kept as XML: one element, "lmwQueryView", that the view fills and reads
// back; a chain of views as one such text per view, the deepest first.
#include <libxml/tree.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olap {

constexpr size_t MaxViewXmlBytes = 256 * 1024;
constexpr int MaxViewXmlDepth = 8;
constexpr size_t MaxOrientationDimensions = 64;
constexpr size_t MaxChainViews = 64;
constexpr size_t MaxDisplaySettingBytes = 4096;
constexpr const char* QueryViewElement = "lmwQueryView";

class QueryView {
public:
    static constexpr int Columns = 1;
    static constexpr int Rows = 2;
    static constexpr int Slicer = 3;

    std::string name;
    std::string cube;
    std::shared_ptr<QueryView> source;
    // The display setting texts of dimensions, by name.
    std::map<std::string, std::string> displaySettings;

    // 2 when the source is a view, 1 otherwise.
    int sourceKind() const { return source ? 2 : 1; }
    // The dimensions of orientation 1 to 3; an empty list for another index.
    const std::vector<std::string>& dimensions(int orientation) const;
    // Puts `dimension` at `position` (1-based; -1 or beyond the end for after
    // the last) of `orientation`, taking it off the orientation it was on.
    // False for an orientation outside 1 to 3 or an empty name.
    bool moveDimension(const std::string& dimension, int orientation, int position);
    // The two dimensions swap places; false unless both are laid out.
    bool exchangeDimensions(const std::string& first, const std::string& second);

private:
    std::array<std::vector<std::string>, 3> m_orientations;
};

// Fills `element` with the view's state (not its source); false when memory
// runs out.
bool SaveQueryViewElement(const QueryView& view, xmlNode* element);
// Reads an element SaveQueryViewElement filled into `view` (not its source);
// false, with `view` unchanged, for one that is not such an element or is
// beyond the limits.
bool LoadQueryViewElement(const xmlNode* element, QueryView& view);

// The view as an XML document text.
std::string SaveQueryViewXml(const QueryView& view);
// Reads a text SaveQueryViewXml made into `view` (not its source). False,
// with `view` unchanged, for a text that is not one: malformed, larger than
// MaxViewXmlBytes, deeper than MaxViewXmlDepth, with a document type, or
// beyond the counts.
bool LoadQueryViewXml(std::string_view text, QueryView& view);

// The chain of `top` as texts, the deepest view first and `top` last.
std::vector<std::string> SaveQueryViewChain(const QueryView& top);
// The chain back, each view the source of the next; null for no text or a
// text that does not load, or more than MaxChainViews texts.
std::shared_ptr<QueryView> LoadQueryViewChain(const std::vector<std::string>& texts);

} // namespace olap
