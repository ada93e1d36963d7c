/*
 * Checks the text and Markdown listings that TypeReference makes from the fixture's type registry.
 * TextOf fills a string for one named type and returns whether it knew the name, while Text and
 * Markdown return the listing of the whole registry. The expectations compare literal output, so a
 * change to spacing, headings or the way defaults are printed shows up here. FieldLine takes the
 * column padding out of the per-field checks, and the other checks search the raw text.
 */
#include "engine/content/TypeReference.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ContentFixture.h"

using namespace engine;
using namespace contenttest;

namespace {

// The line of `field` in a plain-text listing, with its columns collapsed to single spaces.
std::string FieldLine(const std::string& text, const std::string& field) {
    // Splitting on whitespace and joining with one space makes the result independent of column
    // widths: "speed   float  (units/s)  0.0" comes back as "speed float (units/s) 0.0".
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, word, out;
        words >> first;
        // The whole first word has to match, so asking for "mode" does not stop at "modes", nor
        // "other" at "otherRef" or "others".
        if (first != field) continue;
        out = first;
        while (words >> word) out += " " + word;
        return out;
    }
    // A missing field yields a text that equals no expected row, so the failing comparison names
    // the field.
    return "(no line for " + field + ")";
}

TEST(TypeReferenceTest, EachFieldShowsItsKindAndTheDefaultOfAFreshInstance) {
    std::string text;
    ASSERT_TRUE(TypeReference::TextOf(Registry(), "FastMover", text));
    // Rows are looked up by name one at a time, so the order of this table says nothing about the
    // order in the listing.
    const std::pair<const char*, const char*> expected[] = {
        {"enabled", "enabled bool true"},  // from Component, two bases up
        {"flag", "flag bool false"},
        {"count", "count int 0"},
        {"hits", "hits unsigned 0"},
        {"big", "big unsigned 0"},
        {"speed", "speed float (units/s) 0.0"},
        {"precise", "precise float 0.0"},
        {"label", "label string \"\""},
        {"mode", "mode enum Mode \"Slow\""},
        {"perks", "perks flags Perk []"},
        {"layers", "layers layers \"All\""},
        {"v2", "v2 vector2 [0.0, 0.0]"},
        {"rotation", "rotation rotation [0.0, 0.0, 0.0]"},
        {"color", "color colour [0.0, 0.0, 0.0, 1.0]"},
        {"modes", "modes list of enum Mode []"},
        {"stats", "stats record Stats {\"hp\": 3, \"marks\": [], \"speed\": 1.5}"},
        {"statsList", "statsList list of record Stats []"},
        {"target", "target object reference null"},
        {"targetRef", "targetRef object reference null"},
        {"other", "other reference to Mover null"},
        {"otherRef", "otherRef reference to Mover null"},
        {"others", "others list of reference to Mover []"},
        {"settings", "settings asset Settings null"},
        {"prefab", "prefab prefab null"},
        {"texture", "texture texture path null"},
        {"onHit", "onHit event []"},
        {"boost", "boost float 2.0"},
    };
    for (const auto& [field, line] : expected) EXPECT_EQ(FieldLine(text, field), line) << text;
    // rfind with position 0 can only match at the very start, which makes it a prefix test.
    EXPECT_EQ(text.rfind("FastMover (component, base Mover)\n", 0), 0u) << text;
    // Descriptions sit under what they describe: the type's under its header, a field's under its row.
    std::string mover;
    ASSERT_TRUE(TypeReference::TextOf(Registry(), "Mover", mover));
    EXPECT_EQ(mover.rfind("Mover (component)\n  Moves its object; a field of every kind.\n", 0), 0u) << mover;
    // The searched text begins with the default that closes the field's row, which ties the
    // description to the line directly below it.
    EXPECT_NE(mover.find(" 0.0\n      How fast it moves.\n"), std::string::npos) << mover;
    EXPECT_NE(mover.find(" \"All\"\n      Layers it moves through.\n"), std::string::npos) << mover;
    EXPECT_NE(text.find("  from Mover:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("methods from Mover: Ping, Reset"), std::string::npos) << text;
}

TEST(TypeReferenceTest, ListingsGroupTypesAndNameEnumerations) {
    std::string all = TypeReference::Text(Registry());
    // Own fields only in the full listing; inherited ones are under the base.
    size_t fast = all.find("FastMover (component, base Mover)\n  boost");
    // Stops the test here, since the order checks below compare positions with this one and npos
    // is the largest size_t.
    ASSERT_NE(fast, std::string::npos) << all;
    EXPECT_LT(all.find("== Components"), fast);
    EXPECT_LT(fast, all.find("== Data assets"));
    EXPECT_LT(all.find("== Data assets"), all.find("Settings (data asset)"));
    EXPECT_LT(all.find("== Records"), all.find("Stats (record)"));
    EXPECT_NE(all.find("Perk (flags): None, All, Jump, Dash, Glide"), std::string::npos);
    EXPECT_NE(all.find("Mode (enumeration): Slow, Fast"), std::string::npos);

    std::string one;
    EXPECT_TRUE(TypeReference::TextOf(Registry(), "Mode", one));
    EXPECT_EQ(one, "Mode (enumeration): Slow, Fast\n");
    EXPECT_FALSE(TypeReference::TextOf(Registry(), "Movr", one));

    std::string md = TypeReference::Markdown(Registry());
    EXPECT_NE(md.find("### FastMover\n\nA component deriving from [Mover](#mover).\n"), std::string::npos);
    EXPECT_NE(md.find("### Mover\n\nMoves its object; a field of every kind.\n\nA component.\n"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("| `speed` | float | units/s | `0.0` | How fast it moves. |"), std::string::npos) << md;
    // Unit and description cells stay in the row when empty, so the columns keep their places.
    EXPECT_NE(md.find("| `others` | list of reference to [Mover](#mover) |  | `[]` |  |"), std::string::npos);
    EXPECT_NE(md.find("| `perks` | flags [Perk](#perk) |  | `[]` |  |"), std::string::npos);
}

}  // namespace
