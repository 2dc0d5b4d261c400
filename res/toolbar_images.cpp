// Toolbar button images: 16 x 15 pixels each, drawn as character art.
// '.' is the bar's face, K black, W white, Y yellow, B blue, G green, R red.
#include "res/toolbar_images.h"

namespace lumareth::res {

// A yellow folder.
const char* const kImageOpenSourceFolder[15] = {
    "................",
    "................",
    ".KKKKK..........",
    "KYYYYYK.........",
    "KYYYYYYKKKKKKK..",
    "KYYYYYYYYYYYYK..",
    "KYYKKKKKKKKKKKKK",
    "KYKYYYYYYYYYYYYK",
    "KYKYYYYYYYYYYYK.",
    "KKYYYYYYYYYYYYK.",
    "KKYYYYYYYYYYYK..",
    "KYYYYYYYYYYYYK..",
    "KKKKKKKKKKKKKK..",
    "................",
    "................",
};

// A list on the right with a green plus.
const char* const kImageShowRightList[15] = {
    "................",
    ".......KKKKKKKK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    "...G...KWWWWWWK.",
    "...G...KWBBBBWK.",
    ".GGGGG.KWWWWWWK.",
    "...G...KWBBBBWK.",
    "...G...KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KKKKKKKK.",
    "................",
};

// A list on the right with a red minus.
const char* const kImageHideRightList[15] = {
    "................",
    ".......KKKKKKKK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    ".RRRRR.KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KWBBBBWK.",
    ".......KWWWWWWK.",
    ".......KKKKKKKK.",
    "................",
};

// A page of comma-separated rows.
const char* const kImageRightListCsv[15] = {
    "..KKKKKKKKK.....",
    "..KWWWWWWWKK....",
    "..KWBBWBBWKWK...",
    "..KWWWWWWWKKKK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KKKKKKKKKKKK..",
    ".........GGG....",
    "..........G.....",
};

// A frame with arrows to its corners, marked on the right.
const char* const kImageRightPaneFit[15] = {
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWWWKB",
    ".KWBBBWWWWBBBWKB",
    ".KWBBWWWWWWBBWKB",
    ".KWBWBWWWWBWBWKB",
    ".KWWWWBWWBWWWWKB",
    ".KWWWWWWWWWWWWKB",
    ".KWWWWBWWBWWWWKB",
    ".KWBWBWWWWBWBWKB",
    ".KWBBWWWWWWBBWKB",
    ".KWBBBWWWWBBBWKB",
    ".KWWWWWWWWWWWWKB",
    ".KKKKKKKKKKKKKK.",
    "................",
};

// 1:1, marked on the right.
const char* const kImageRightPaneActual[15] = {
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWWWKB",
    ".KWWWWWWWWWWWWKB",
    ".KWWKWWWWWWKWWKB",
    ".KWKKWWWWWKKWWKB",
    ".KWWKWWKWWWKWWKB",
    ".KWWKWWWWWWKWWKB",
    ".KWWKWWWWWWKWWKB",
    ".KWWKWWKWWWKWWKB",
    ".KWKKKWWWWKKKWKB",
    ".KWWWWWWWWWWWWKB",
    ".KWWWWWWWWWWWWKB",
    ".KKKKKKKKKKKKKK.",
    "................",
};

// A green circle.
const char* const kImageMarkAll[15] = {
    "................",
    ".....GGGGGG.....",
    "...GGGGGGGGGG...",
    "..GGG......GGG..",
    ".GGG........GGG.",
    ".GG..........GG.",
    ".GG..........GG.",
    ".GG..........GG.",
    ".GG..........GG.",
    ".GG..........GG.",
    ".GGG........GGG.",
    "..GGG......GGG..",
    "...GGGGGGGGGG...",
    ".....GGGGGG.....",
    "................",
};

// A red cross.
const char* const kImageUnmarkAll[15] = {
    "................",
    ".RR.........RR..",
    ".RRR.......RRR..",
    "..RRR.....RRR...",
    "...RRR...RRR....",
    "....RRR.RRR.....",
    ".....RRRRR......",
    "......RRR.......",
    ".....RRRRR......",
    "....RRR.RRR.....",
    "...RRR...RRR....",
    "..RRR.....RRR...",
    ".RRR.......RRR..",
    ".RR.........RR..",
    "................",
};

// A list on the left with a green plus.
const char* const kImageShowLeftList[15] = {
    "................",
    ".KKKKKKKK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK...G...",
    ".KWBBBBWK...G...",
    ".KWWWWWWK.GGGGG.",
    ".KWBBBBWK...G...",
    ".KWWWWWWK...G...",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KKKKKKKK.......",
    "................",
};

// A list on the left with a red minus.
const char* const kImageHideLeftList[15] = {
    "................",
    ".KKKKKKKK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK.RRRRR.",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KWBBBBWK.......",
    ".KWWWWWWK.......",
    ".KKKKKKKK.......",
    "................",
};

// A page of comma-separated rows.
const char* const kImageLeftListCsv[15] = {
    ".....KKKKKKKKK..",
    "....KKWWWWWWWK..",
    "...KWKWBBWBBWK..",
    "..KKKKWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KWBBWBBWBBWK..",
    "..KWWWWWWWWWWK..",
    "..KKKKKKKKKKKK..",
    "....GGG.........",
    ".....G..........",
};

// A frame with arrows to its corners, marked on the left.
const char* const kImageLeftPaneFit[15] = {
    "................",
    ".KKKKKKKKKKKKKK.",
    "BKWWWWWWWWWWWWK.",
    "BKWBBBWWWWBBBWK.",
    "BKWBBWWWWWWBBWK.",
    "BKWBWBWWWWBWBWK.",
    "BKWWWWBWWBWWWWK.",
    "BKWWWWWWWWWWWWK.",
    "BKWWWWBWWBWWWWK.",
    "BKWBWBWWWWBWBWK.",
    "BKWBBWWWWWWBBWK.",
    "BKWBBBWWWWBBBWK.",
    "BKWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
    "................",
};

// 1:1, marked on the left.
const char* const kImageLeftPaneActual[15] = {
    "................",
    ".KKKKKKKKKKKKKK.",
    "BKWWWWWWWWWWWWK.",
    "BKWWWWWWWWWWWWK.",
    "BKWWKWWWWWWKWWK.",
    "BKWKKWWWWWKKWWK.",
    "BKWWKWWKWWWKWWK.",
    "BKWWKWWWWWWKWWK.",
    "BKWWKWWWWWWKWWK.",
    "BKWWKWWKWWWKWWK.",
    "BKWKKKWWWWKKKWK.",
    "BKWWWWWWWWWWWWK.",
    "BKWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
    "................",
};

}  // namespace lumareth::res
