/*
 * Holds the lookup data that leads from a cell's case index, one bit per corner, to the edges the
 * surface cuts and the triangles that join the cuts. The triangle lists are written as short digit
 * strings and expanded into fixed rows at compile time, while the connections and flags are plain
 * constants. The corner offsets and edge directions are different: they read zero until
 * fillMarchingCubesVectors copies them in, so that call must come before they are used. All the
 * tables share one numbering of corners and edges, so renumbering one means renumbering the
 * others.
 */
#include "production/metaballs/MarchingCubesTables.h"

#include <string_view>

namespace {

// Corners 0 to 3 go round the face z = 0, and corners 4 to 7 lie above them in the same order at z
// = 1. Corner k + 4 is therefore corner k moved by one in z.
constexpr Vector4 kCornerOffsets[kCubeCorners] = {
    {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1},
};

// Each x, y, z is the offset of the edge's second corner minus that of its first. Edge 2 runs from
// corner 2 at (1, 1, 0) to corner 3 at (0, 1, 0), which gives (-1, 0, 0). The w of 1 isn't part of
// that difference, which would be 0.
constexpr Vector4 kEdgeDirections[kCubeEdges] = {
    {1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
    {-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1},
};

// The triangles of each case, one hexadecimal digit per edge (a = 10, b = 11), three digits a
// triangle.
constexpr std::string_view kTriangleRows[kCubeCases] = {
    "",                "083",             "019",             "183981",
    "12a",             "08312a",          "92a029",          "2832a8a98",
    "3b2",             "0b28b0",          "19023b",          "1b219b98b",
    "3a1ba3",          "0a108a8ba",       "3903b9ba9",       "98aa8b",
    "478",             "430734",          "019847",          "419471731",
    "12a847",          "34730412a",       "92a902847",       "2a9297273794",
    "8473b2",          "b47b24204",       "90184723b",       "47b94b9b2921",
    "3a13ba784",       "1ba14b1047b4",    "47890b9bab03",    "47b4b99ba",
    "954",             "954083",          "054150",          "854835315",
    "12a954",          "30812a495",       "52a542402",       "2a5325354348",
    "95423b",          "0b208b495",       "05401523b",       "21525828b485",
    "a3ba13954",       "4950818a18ba",    "54050b5bab03",    "54858aa8b",
    "978579",          "930953573",       "078017157",       "153357",
    "978957a12",       "a12950530573",    "802825857a52",    "2a5253357",
    "7957893b2",       "95797292027b",    "23b018178157",    "b21b17715",
    "958857a13a3b",    "5705097b010aba0", "ba0b03a50807570", "ba57b5",
    "a65",             "0835a6",          "9015a6",          "1831985a6",
    "165261",          "165126308",       "965906026",       "598582526328",
    "23ba65",          "b08b20a65",       "01923b5a6",       "5a61929b298b",
    "63b653513",       "08b0b50515b6",    "3b6036065059",    "65969bb98",
    "5a6478",          "43047365a",       "1905a6847",       "a65197173794",
    "612651478",       "125526304347",    "847905065026",    "739794329596269",
    "3b2784a65",       "5a647242027b",    "01947823b5a6",    "9219b294b7b45a6",
    "8473b53515b6",    "51b5b610b7b404b", "059065036b63847", "65969b4797b9",
    "a4964a",          "4a649a083",       "a01a60640",       "83181686461a",
    "149124264",       "308129249264",    "024426",          "832824426",
    "a49a64b23",       "08228b49a4a6",    "3b201606461a",    "64161a48121b8b1",
    "964936913b63",    "8b1810b61914641", "3b6360064",       "648b68",
    "7a678a89a",       "0730a709a67a",    "a671a7178180",    "a67a71173",
    "126168189867",    "269291679093739", "780706602",       "732672",
    "23ba68a89867",    "20727b09767a9a7", "1801781a767a23b", "b21b17a61671",
    "896867916b63136", "091b67",          "7807063b0b60",    "7b6",
    "76b",             "308b76",          "019b76",          "819831b76",
    "a126b7",          "12a3086b7",       "2902a96b7",       "6b72a3a83a98",
    "723627",          "708760620",       "276237019",       "162186198876",
    "a76a17137",       "a7617a187108",    "03707a0a96a7",    "76a7a88a9",
    "684b86",          "36b306046",       "86b846901",       "946963931b36",
    "6846b82a1",       "12a30b06b046",    "4b846b0292a9",    "a93a32943b36463",
    "823842462",       "042462",          "190234246438",    "194142246",
    "8138618466a1",    "a10a06604",       "4634386a3039a93", "a946a4",
    "49576b",          "083495b76",       "50154076b",       "b76834354315",
    "954a1276b",       "6b712a083495",    "76b54a42a402",    "348354325a52b76",
    "723762549",       "954086062687",    "362376150540",    "628687218485158",
    "954a16176137",    "16a176107870954", "40a4a503a6a737a", "76a7a854a48a",
    "6956b9b89",       "36b063056095",    "0b805b01556b",    "6b3635531",
    "12a95b9b8b56",    "0b306b09656912a", "b85b56805a52025", "6b36352a3a53",
    "589528562382",    "956960062",       "158180568382628", "156216",
    "13616a386569896", "a10a06950560",    "03856a",          "a56",
    "b5a75b",          "b5ab75830",       "5b75ab190",       "a75ab7981831",
    "b12b71751",       "08312717572b",    "9759279022b7",    "75272b592328982",
    "25a235375",       "820852875a25",    "9015a35373a2",    "982921872a25752",
    "135375",          "087071175",       "903935537",       "987597",
    "5845a8ab8",       "5045b05abb30",    "01984a8aba45",    "ab4a45b34941314",
    "2512852b8458",    "04b0b345b2b151b", "0250592b5458b85", "9452b3",
    "25a352345384",    "5a2524420",       "3a235a385458019", "5a2524192942",
    "845853351",       "045105",          "845853905035",    "945",
    "4b749b9ab",       "0834979b79ab",    "1ab1b414074b",    "3143481a474bab4",
    "4b79b492b912",    "9749b791b2b1083", "b74b42240",       "b74b42834324",
    "29a279237749",    "9a7974a27870207", "37a3a274a1a040a", "1a2874",
    "491417713",       "491417081871",    "403743",          "487",
    "9a8ab8",          "30939bb9a",       "01a0a88ab",       "31ab3a",
    "12b1b99b8",       "30939b1292b9",    "02b80b",          "32b",
    "23828aa89",       "9a2092",          "23828a0181a8",    "1a2",
    "138918",          "091",             "038",             "",
};

// Works for 0 to 9 and lower-case letters: '9' gives 9 and 'b' gives 'b' - 'a' + 10 = 11. Nothing
// checks the digit, so an upper-case 'A' would come out as -22 rather than 10.
constexpr std::int32_t edgeOfDigit(char digit) {
  return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

// Turns each digit string into a row of 16 numbers. Case 3, "183981", becomes 1, 8, 3, 9, 8, 1 and
// then ten entries of -1, which is two triangles; the empty cases 0 and 255 become rows of nothing
// but -1.
constexpr std::array<TriangleRow, kCubeCases> expandTriangleRows() {
  std::array<TriangleRow, kCubeCases> table{};
  for (int i = 0; i < kCubeCases; ++i) {
    // Filling first means the digits only overwrite the front of the row. Five triangles take 15
    // digits, so even the fullest row keeps a -1 in its last place, and a reader can stop at the
    // first negative entry.
    table[i].fill(-1);
    for (std::size_t k = 0; k < kTriangleRows[i].size(); ++k) table[i][k] = edgeOfDigit(kTriangleRows[i][k]);
  }
  return table;
}

}  // namespace

// Static storage starts these two arrays at zero. They are writable, unlike the tables below.
Vector4 mcCornerOffsets[kCubeCorners];
Vector4 mcEdgeDirections[kCubeEdges];

// Edges 0 to 3 go round the face z = 0, edges 4 to 7 round z = 1, and edges 8 to 11 join corner k
// to corner k + 4. The order within a pair matters, since the edge directions point from the first
// corner to the second.
const std::int32_t mcEdgeConnections[kCubeEdges][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// In case 1 only corner 0 is set, so edges 0, 3 and 8 are cut: 0x001 + 0x008 + 0x100 = 0x109.
// Swapping inside and outside cuts the same edges, so entry 255 - i equals entry i, a handy check
// after an edit. The triangle rows don't mirror like this: case 5 has two triangles and case 250
// has four.
const std::int32_t mcEdgeFlags[kCubeCases] = {
    0x000, 0x109, 0x203, 0x30a, 0x406, 0x50f, 0x605, 0x70c, 0x80c, 0x905, 0xa0f, 0xb06, 0xc0a, 0xd03, 0xe09, 0xf00,
    0x190, 0x099, 0x393, 0x29a, 0x596, 0x49f, 0x795, 0x69c, 0x99c, 0x895, 0xb9f, 0xa96, 0xd9a, 0xc93, 0xf99, 0xe90,
    0x230, 0x339, 0x033, 0x13a, 0x636, 0x73f, 0x435, 0x53c, 0xa3c, 0xb35, 0x83f, 0x936, 0xe3a, 0xf33, 0xc39, 0xd30,
    0x3a0, 0x2a9, 0x1a3, 0x0aa, 0x7a6, 0x6af, 0x5a5, 0x4ac, 0xbac, 0xaa5, 0x9af, 0x8a6, 0xfaa, 0xea3, 0xda9, 0xca0,
    0x460, 0x569, 0x663, 0x76a, 0x066, 0x16f, 0x265, 0x36c, 0xc6c, 0xd65, 0xe6f, 0xf66, 0x86a, 0x963, 0xa69, 0xb60,
    0x5f0, 0x4f9, 0x7f3, 0x6fa, 0x1f6, 0x0ff, 0x3f5, 0x2fc, 0xdfc, 0xcf5, 0xfff, 0xef6, 0x9fa, 0x8f3, 0xbf9, 0xaf0,
    0x650, 0x759, 0x453, 0x55a, 0x256, 0x35f, 0x055, 0x15c, 0xe5c, 0xf55, 0xc5f, 0xd56, 0xa5a, 0xb53, 0x859, 0x950,
    0x7c0, 0x6c9, 0x5c3, 0x4ca, 0x3c6, 0x2cf, 0x1c5, 0x0cc, 0xfcc, 0xec5, 0xdcf, 0xcc6, 0xbca, 0xac3, 0x9c9, 0x8c0,
    0x8c0, 0x9c9, 0xac3, 0xbca, 0xcc6, 0xdcf, 0xec5, 0xfcc, 0x0cc, 0x1c5, 0x2cf, 0x3c6, 0x4ca, 0x5c3, 0x6c9, 0x7c0,
    0x950, 0x859, 0xb53, 0xa5a, 0xd56, 0xc5f, 0xf55, 0xe5c, 0x15c, 0x055, 0x35f, 0x256, 0x55a, 0x453, 0x759, 0x650,
    0xaf0, 0xbf9, 0x8f3, 0x9fa, 0xef6, 0xfff, 0xcf5, 0xdfc, 0x2fc, 0x3f5, 0x0ff, 0x1f6, 0x6fa, 0x7f3, 0x4f9, 0x5f0,
    0xb60, 0xa69, 0x963, 0x86a, 0xf66, 0xe6f, 0xd65, 0xc6c, 0x36c, 0x265, 0x16f, 0x066, 0x76a, 0x663, 0x569, 0x460,
    0xca0, 0xda9, 0xea3, 0xfaa, 0x8a6, 0x9af, 0xaa5, 0xbac, 0x4ac, 0x5a5, 0x6af, 0x7a6, 0x0aa, 0x1a3, 0x2a9, 0x3a0,
    0xd30, 0xc39, 0xf33, 0xe3a, 0x936, 0x83f, 0xb35, 0xa3c, 0x53c, 0x435, 0x73f, 0x636, 0x13a, 0x033, 0x339, 0x230,
    0xe90, 0xf99, 0xc93, 0xd9a, 0xa96, 0xb9f, 0x895, 0x99c, 0x69c, 0x795, 0x49f, 0x596, 0x29a, 0x393, 0x099, 0x190,
    0xf00, 0xe09, 0xd03, 0xc0a, 0xb06, 0xa0f, 0x905, 0x80c, 0x70c, 0x605, 0x50f, 0x406, 0x30a, 0x203, 0x109, 0x000,
};

// constinit makes the compiler do the expansion, so the table is ready before any start-up code
// runs. A string of more than 16 digits would index past its row, which is not a constant
// expression, and so would fail to compile.
constinit const std::array<TriangleRow, kCubeCases> mcTriangleTable = expandTriangleRows();
// Ensures the rows lie back to back without padding, 256 * 16 * 4 = 16384 bytes, so the table can
// be copied as one flat block of integers.
static_assert(sizeof mcTriangleTable == kCubeCases * kTriangleRowLength * sizeof(std::int32_t));

// Repeated calls write the same values again.
void fillMarchingCubesVectors() {
  for (int k = 0; k < kCubeCorners; ++k) mcCornerOffsets[k] = kCornerOffsets[k];
  for (int e = 0; e < kCubeEdges; ++e) mcEdgeDirections[e] = kEdgeDirections[e];
}
