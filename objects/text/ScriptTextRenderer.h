#pragma once
// Draws and exports a ScriptTextLayout: each line's characters, in the font
// of the paragraph's first run, at the paragraph's alignment within the
// target rectangle.
#include "objects/text/RDTextLayout.h"

class ScriptTextLayout;

class ScriptTextRenderer : public RDTextRenderer {
public:
    // Takes a use of `layout`.
    explicit ScriptTextRenderer(ScriptTextLayout* layout);
    ~ScriptTextRenderer() override;

    void draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t option) override;
    // The line count (packed word), then each line's text (string).
    [[nodiscard]] uint32_t writeForExport(CSRecordArchive& archive) override;

private:
    ScriptTextLayout* m_layout;
};
