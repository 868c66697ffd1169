#pragma once

namespace Runtime {

// The faces a text can be drawn in (a <b> tag switches to Bold for its span).
enum class FontStyle { Regular, Bold };

// Where a text block sits in its rectangle: lines are aligned horizontally one by one, the block as a
// whole vertically.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// What a text does with lines that do not fit its rectangle: draw them anyway, past its edges, or end
// the text with "…" where it still fits.
enum class TextOverflow { Overflow, Ellipsis };

}  // namespace Runtime
