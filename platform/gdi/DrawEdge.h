#pragma once
// Three-dimensional edges of rectangles in the system's button colours: an
// outer and an inner border, each raised (light at the top left, dark at
// the bottom right) or sunken (the reverse).
#include "platform/gdi/GdiTypes.h"

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
// A line from corner to corner in place of the sides; the side bits name
// the corners it joins (BF_DIAGONAL_ENDTOPRIGHT: bottom left to top right).
constexpr UINT BF_DIAGONAL = 0x0010;
constexpr UINT BF_DIAGONAL_ENDTOPRIGHT = BF_DIAGONAL | BF_TOP | BF_RIGHT;
constexpr UINT BF_DIAGONAL_ENDTOPLEFT = BF_DIAGONAL | BF_TOP | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMLEFT = BF_DIAGONAL | BF_BOTTOM | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMRIGHT = BF_DIAGONAL | BF_BOTTOM | BF_RIGHT;
// The inside filled with the button face.
constexpr UINT BF_MIDDLE = 0x0800;
// The softer light of push buttons: the outer border's light is the highlight.
constexpr UINT BF_SOFT = 0x1000;
// The rectangle is made the inside left within the edge.
constexpr UINT BF_ADJUST = 0x2000;
// A flat border in the shadow colour, the inner one in the face colour.
constexpr UINT BF_FLAT = 0x4000;
// A one-colour border: the outer in the window frame colour, the inner in the window colour.
constexpr UINT BF_MONO = 0x8000;

// Draws the edge's borders on the sides flags name; FALSE for a null
// context or rectangle. The outer border lies on the rectangle's outermost
// pixels, the inner one pixel further in.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
