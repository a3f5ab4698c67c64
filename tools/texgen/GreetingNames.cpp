/*
 * Holds the fixed list of names to greet, built once and shared by reference.
 */
#include "tools/texgen/GreetingNames.h"

namespace texgen {

// The list is a function-local static: the first call builds it, later calls return the same
// object, and it lasts until the program ends. Callers may therefore keep the reference, but
// cannot change the list through it.
const std::vector<std::string>& greetingNames() {
  // Callers see the names in this order. The closing lower-case entries are phrases rather than
  // names, so add new names above them to keep them last. TextSetter looks up one glyph per byte,
  // so an accented letter in UTF-8 would become two glyphs there.
  static const std::vector<std::string> names = {
      "Amber Quartet",    "Brasswick",         "Cobalt Orchard",   "Dune Lanterns",
      "Eskerfold",        "Fennel Circuit",    "Glasshound",       "Harrow & Pike",
      "Isotope Garden",   "Juniper Static",    "Kettlewire",       "Lumen Drift",
      "Marrowlight",      "Nettlebyte",        "Obsidian Choir",   "Pallid Engine",
      "Quillon Bay",      "Rustmoth",          "Saffron Relay",    "Tidewright",
      "Umber Falls",      "Velvet Axiom",      "Wrenfield",        "Xylo Harbour",
      "Yarrow Point",     "Zephyr Loom",       "Ashgrove Signal",  "Bellweather",
      "Cinderlace",       "Driftmark",         "Emberkine",        "Foxglove Unit",
      "Gravel Hymn",      "Hollowtone",        "Inkwell Rangers",  "Jetsam Parade",
      "Kilnworks",        "Lanternfish",       "Mothwing Press",   "Northvane",
      "Opaline",          "Pebblecast",        "Quarry Bells",     "Riverglass",
      "Saltmarsh Ten",    "Thistledown",       "Underfern",        "Vesper Forge",
      "Willowcode",       "Yonder Kites",      "Zinc Meridian",    "Alderbright",
      "Bramble Theory",   "Copperfen",         "Dovetail Nine",    "Elmstead",
      "Flintlock Choir",  "Gossamer Works",    "Heronsgate",       "Ironleaf",
      "Jasper Tide",      "Kindlewood",        "Lichen Array",     "Mistral Hall",
      "Nightjar",         "Orrery Club",       "Pinecone Labs",    "Quietus Ring",
      "Rookery",          "Sundial Fleet",     "Tallow & Tin",     "Upland Radio",
      "Verdigris",        "Wickerframe",       "Yellowhammer",     "Zircon Bureau",
      "the compo crew",   "everyone at the party",  "all the sceners",  "you, for watching",
  };
  return names;
}

}  // namespace texgen
