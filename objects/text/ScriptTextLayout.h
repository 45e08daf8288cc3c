#pragma once
// The text formatter of this system: each run of a paragraph is analysed
// with its font through the script string layer (HarfBuzz shaping, ICU
// bidi and line-break attributes) on the printer's reference port, and the
// paragraph is broken into lines at the soft break opportunities that fit
// the width less the indents. Line heights follow the runs' fonts and the
// paragraph's line spacing. Measurements are in twips.
#include "objects/text/RDTextLayout.h"

#include <vector>

struct ScriptTextLine {
    int32_t paragraph = 0;
    int32_t lineInParagraph = 0;
    // Character positions within the paragraph's text.
    int32_t first = 0;
    int32_t count = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t ascent = 0;
};

class ScriptTextLayout : public RDTextLayout {
    DECLARE_DYNAMIC(ScriptTextLayout)
public:
    ScriptTextLayout(RDTextDefinition* definition, std::vector<ScriptTextLine> lines);

    RDTextLayout* createEmpty() const override;
    int32_t getLineCount() const override { return static_cast<int32_t>(m_lines.size()); }
    int32_t getLinesInHeight(int32_t height) const override;
    bool getFirstBaseline(int32_t& baseline) const override;
    [[nodiscard]] uint32_t getParagraphLine(int32_t line, int32_t& paragraph, int32_t& lineInParagraph) const override;
    const std::vector<ScriptTextLine>& getLines() const { return m_lines; }

private:
    std::vector<ScriptTextLine> m_lines;
};

class ScriptTextFormatter : public RDTextFormatter {
public:
    ScriptTextFormatter(RDTextDefinition* definition, uint16_t lineLimit);
    ~ScriptTextFormatter() override;
    ScriptTextFormatter(const ScriptTextFormatter&) = delete;
    ScriptTextFormatter& operator=(const ScriptTextFormatter&) = delete;

    // 14596 when the port has no context, 14594 when memory runs short,
    // else the script layer's failure as 14596.
    [[nodiscard]] uint32_t format(CSPort& port, int32_t width) override;
    RDTextLayout* takeLayout() override;

private:
    RDTextDefinition* m_definition;
    uint16_t m_lineLimit;
    ScriptTextLayout* m_layout = nullptr;
};
