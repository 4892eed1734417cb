#pragma once
// Style codes: emphasis written with plain characters around a word,
// "*bold*", "/italic/", "_underline_" and "#reverse#", also combined
// ("*_both_*"). The viewer and the internal editor find the styled
// segments of a line here and draw them in the configured style colours,
// through a print operation of their own. The viewer may strip the codes
// (the words close up and the line keeps its width by blanks at its end);
// the editor always shows them.
//
// What counts as a segment is set by the configuration: a segment starts
// after, and ends before, a character of the punctuation set
// (STYLEEDGECHARS); no character of the stop set (STYLEBREAKCHARS) may
// stand inside its word; the word neither starts nor ends with a blank,
// '-', '|' or backslash; the codes after it are the codes before it, each
// once, in any order.

// The bits of the codes; a segment's mask is the OR of its codes' bits.
enum style_code_bit : int {
  kStyleBold = 1,       // '*'
  kStyleItalic = 2,     // '/'
  kStyleUnderline = 4,  // '_'
  kStyleReverse = 8,    // '#'
};

// The caller's way of putting a piece of text on the screen.
using StyledTextPrint = void (*)(int row, int column, int attribute, const char* piece);

// Draws the style codes of text, whose first character belongs at (row,
// column); colour is the line's own colour. With strip the whole line is
// drawn: plain runs in colour, the words of segments in their style
// colour without the codes, and as many blanks as codes were taken out.
// Without strip only the segments are drawn, codes and all, each at its
// own column, over a line the caller has drawn already. A segment is drawn
// in the style colour of its mask (the configuration's colour slot 1 +
// mask of the style-code group). Pieces keep at most 255 characters.
void DrawStyledText(const char* text, int row, int column, bool strip, int colour, StyledTextPrint print);
