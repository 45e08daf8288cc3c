#pragma once
// Mixing two colours, as designer controls do to pale a system colour (the
// grey text colour blended with white at 0.3, for example).
#include <cstdint>

// Colours are 0x00BBGGRR. Each of red, green and blue becomes
// factor * colour1 + (1 - factor) * colour2, truncated toward zero, and the
// top byte of the result is 0. A factor outside 0..1 (or not a number)
// returns colour1 unchanged, top byte included.
uint32_t BlendColors(uint32_t colour1, float factor, uint32_t colour2);
