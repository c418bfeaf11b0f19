// The two glyph-name tables of a Type 42 font program.
//
// StandardEncodings is the standard PostScript encoding, ".notdef" at every unassigned
// code; it is the starting point of every converted font's /Encoding.
// macGlyphEncoding gives the names of the 258 standard Macintosh glyphs, which a
// version 2.0 'post' table refers to by index 0-257. Twelve of its entries carry the
// older names that converted programs have always used (index 2 "CR", 147 "plusinus",
// 151 "mu1", 159 "Ohm", 168 "increment", 172 "nbspace", 190 "guilsingleft",
// 191 "guilsingright", 210 "applelogo", 218 "overscore", 250 "Idot", 257 "dmacron").
#pragma once
#include <array>
#include <string_view>

namespace ard {

// Supplies the fixed names that the converter matches, as text, against a font's own glyph names.
// buildEncoding copies the first table, where position is character code, and keeps a name only if
// some glyph carries it; readGlyphNames turns 'post' indices into names through the second.
// Entries are views of string literals, so a plan can hold them without owning storage. Order is
// therefore data: row comments give the first position, so "A", second in row 64, is code 65. The
// exact spelling ".notdef" also marks free codes: with every standard name present, the first
// unencoded glyph lands at 127.
inline constexpr std::array<std::string_view, 256> StandardEncodings = {
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 0
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 8
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 16
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 24
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",  // 32
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",  // 40
    "zero", "one", "two", "three", "four", "five", "six", "seven",  // 48
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",  // 56
    "at", "A", "B", "C", "D", "E", "F", "G",  // 64
    "H", "I", "J", "K", "L", "M", "N", "O",  // 72
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 80
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",  // 88
    "quoteleft", "a", "b", "c", "d", "e", "f", "g",  // 96
    "h", "i", "j", "k", "l", "m", "n", "o",  // 104
    "p", "q", "r", "s", "t", "u", "v", "w",  // 112
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", ".notdef",  // 120
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 128
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 136
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 144
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 152
    ".notdef", "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section",  // 160
    "currency", "quotesingle", "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl",  // 168
    ".notdef", "endash", "dagger", "daggerdbl", "periodcentered", ".notdef", "paragraph", "bullet",  // 176
    "quotesinglbase", "quotedblbase", "quotedblright", "guillemotright", "ellipsis", "perthousand", ".notdef", "questiondown",  // 184
    ".notdef", "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent",  // 192
    "dieresis", ".notdef", "ring", "cedilla", ".notdef", "hungarumlaut", "ogonek", "caron",  // 200
    "emdash", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 208
    ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef", ".notdef",  // 216
    ".notdef", "AE", ".notdef", "ordfeminine", ".notdef", ".notdef", ".notdef", ".notdef",  // 224
    "Lslash", "Oslash", "OE", "ordmasculine", ".notdef", ".notdef", ".notdef", ".notdef",  // 232
    ".notdef", "ae", ".notdef", ".notdef", ".notdef", "dotlessi", ".notdef", ".notdef",  // 240
    "lslash", "oslash", "oe", "germandbls", ".notdef", ".notdef", ".notdef", ".notdef",  // 248
};

// The array's size is also the boundary to the font's custom names: readGlyphNames takes index 257
// from here, but 258 means custom[0] and 260 means custom[2], so adding or removing an entry would
// shift every custom name. Names taken from here skip the isPostScriptName check, so each must
// already be free of white space and delimiters. Spelling decides the code a glyph gets: index 36
// gives "A", which StandardEncodings holds at 65, so that code is kept; index 98 gives
// "Adieresis", which has no standard code, so buildEncoding puts it at the first free code from 32
// up, if one remains.
inline constexpr std::array<std::string_view, 258> macGlyphEncoding = {
    ".notdef", ".null", "CR", "space", "exclam", "quotedbl",  // 0
    "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",  // 6
    "parenright", "asterisk", "plus", "comma", "hyphen", "period",  // 12
    "slash", "zero", "one", "two", "three", "four",  // 18
    "five", "six", "seven", "eight", "nine", "colon",  // 24
    "semicolon", "less", "equal", "greater", "question", "at",  // 30
    "A", "B", "C", "D", "E", "F",  // 36
    "G", "H", "I", "J", "K", "L",  // 42
    "M", "N", "O", "P", "Q", "R",  // 48
    "S", "T", "U", "V", "W", "X",  // 54
    "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",  // 60
    "underscore", "grave", "a", "b", "c", "d",  // 66
    "e", "f", "g", "h", "i", "j",  // 72
    "k", "l", "m", "n", "o", "p",  // 78
    "q", "r", "s", "t", "u", "v",  // 84
    "w", "x", "y", "z", "braceleft", "bar",  // 90
    "braceright", "asciitilde", "Adieresis", "Aring", "Ccedilla", "Eacute",  // 96
    "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave", "acircumflex",  // 102
    "adieresis", "atilde", "aring", "ccedilla", "eacute", "egrave",  // 108
    "ecircumflex", "edieresis", "iacute", "igrave", "icircumflex", "idieresis",  // 114
    "ntilde", "oacute", "ograve", "ocircumflex", "odieresis", "otilde",  // 120
    "uacute", "ugrave", "ucircumflex", "udieresis", "dagger", "degree",  // 126
    "cent", "sterling", "section", "bullet", "paragraph", "germandbls",  // 132
    "registered", "copyright", "trademark", "acute", "dieresis", "notequal",  // 138
    "AE", "Oslash", "infinity", "plusinus", "lessequal", "greaterequal",  // 144
    "yen", "mu1", "partialdiff", "summation", "product", "pi",  // 150
    "integral", "ordfeminine", "ordmasculine", "Ohm", "ae", "oslash",  // 156
    "questiondown", "exclamdown", "logicalnot", "radical", "florin", "approxequal",  // 162
    "increment", "guillemotleft", "guillemotright", "ellipsis", "nbspace", "Agrave",  // 168
    "Atilde", "Otilde", "OE", "oe", "endash", "emdash",  // 174
    "quotedblleft", "quotedblright", "quoteleft", "quoteright", "divide", "lozenge",  // 180
    "ydieresis", "Ydieresis", "fraction", "currency", "guilsingleft", "guilsingright",  // 186
    "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase", "quotedblbase",  // 192
    "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave",  // 198
    "Iacute", "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex",  // 204
    "applelogo", "Ograve", "Uacute", "Ucircumflex", "Ugrave", "dotlessi",  // 210
    "circumflex", "tilde", "overscore", "breve", "dotaccent", "ring",  // 216
    "cedilla", "hungarumlaut", "ogonek", "caron", "Lslash", "lslash",  // 222
    "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth",  // 228
    "eth", "Yacute", "yacute", "Thorn", "thorn", "minus",  // 234
    "multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf", "onequarter",  // 240
    "threequarters", "franc", "Gbreve", "gbreve", "Idot", "Scedilla",  // 246
    "scedilla", "Cacute", "cacute", "Ccaron", "ccaron", "dmacron",  // 252
};

}  // namespace ard
