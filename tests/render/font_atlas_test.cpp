// The label font: which character each piece of UTF-8 text draws as, '?' standing in visibly for
// what the font cannot show, every character of the built-in site's texts drawable, the bake
// compiled into the game being the font's, and a bake whose font lost a glyph failing by name.
#include "render/font_atlas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <vector>

#include "embedded/font_without_letters.h"
#include "embedded/label_font.h"
#include "embedded/oil_site.h"
#include "render/font_baker/font_bake.h"
#include "render/render_error.h"
#include "render_fixture.h"

namespace render {
namespace {

std::string Drawn(std::string_view text) {
  std::string drawn;
  for (std::size_t at = 0; at < text.size();) {
    const TextCharacter character = ReadCharacter(text, at);
    drawn += character.drawn;
    at = character.next;
  }
  return drawn;
}

TEST(FontAtlas, EachCharacterOfUtf8TextDrawsAsOneGlyph) {
  struct Case {
    const char* what;
    std::string text;
    std::string drawn;
  };
  const Case kCases[] = {
      {"printable ASCII", "Oil 5/5 $1,250 ~{}", "Oil 5/5 $1,250 ~{}"},
      {"line breaks stay", "A\nB", "A\nB"},
      {"two-byte letter", "Caf\xc3\xa9!", "Caf?!"},
      {"three-byte sign",
       "\xe2\x82\xac"
       "5",
       "?5"},
      {"four-byte picture", "\xf0\x9f\x9b\xa2 ok", "? ok"},
      {"control characters", "a\tb\x7f", "a?b?"},
      {"a stray continuation byte", "a\x80z", "a?z"},
      {"a sequence cut off at the end", "ab\xc3", "ab?"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Drawn(c.text), c.drawn) << c.what;
}

void CollectTexts(const nlohmann::json& value, std::vector<std::string>& texts) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (key == "text" && item.is_string()) texts.push_back(item.get<std::string>());
      CollectTexts(item, texts);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) CollectTexts(item, texts);
  }
}

// Every text the built-in site shows from its file is in the atlas's set (the game's own texts
// are numbers and ASCII words written in code).
TEST(FontAtlas, TheBuiltInSitesTextsUseOnlyDrawableCharacters) {
  std::vector<std::string> texts;
  CollectTexts(nlohmann::json::parse(scenes::kOilSite), texts);
  ASSERT_GT(texts.size(), 10u);
  for (const std::string& text : texts) EXPECT_EQ(Drawn(text), text) << text;
}

class FontAtlasDrawing : public ::testing::Test {
 protected:
  void SetUp() override { testing::SharedRenderer(); }  // a current GL context
};

TEST_F(FontAtlasDrawing, ACharacterTheFontCannotShowTakesTheQuestionMarksPlace) {
  const FontAtlas atlas;
  const auto quads = [&](std::string_view text) {
    std::vector<GlyphQuad> found;
    atlas.Layout(text, glm::vec2(0.0f), 40.0f, [&](const GlyphQuad& quad) { found.push_back(quad); });
    return found;
  };
  const std::vector<GlyphQuad> accented = quads(
      "\xc3\xa9"
      "A");
  const std::vector<GlyphQuad> marked = quads("?A");
  ASSERT_EQ(accented.size(), 2u);
  ASSERT_EQ(marked.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(accented[i].topLeft, marked[i].topLeft);
    EXPECT_EQ(accented[i].uvTopLeft, marked[i].uvTopLeft);
  }
  EXPECT_EQ(atlas.Measure("\xc3\xa9"
                          "A",
                          40.0f),
            atlas.Measure("?A", 40.0f));
}

std::span<const std::uint8_t> Bytes(std::string_view file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

TEST(BakedFont, TheGameCarriesTheBakeOfTheLabelFont) {
  const BakedFont baked = BakeFont(Bytes(testing_support::kLabelFont));
  EXPECT_EQ(LoadBakedFont(EmbeddedBakedFont()), baked);
  EXPECT_EQ(LoadBakedFont(SaveBakedFont(baked)), baked);
  EXPECT_GT(baked.height, 0);
  EXPECT_GT(baked.glyphs['W' - BakedFont::kFirst].size.x, 0.0f);
  EXPECT_NE(baked.kerning['A' - BakedFont::kFirst]['V' - BakedFont::kFirst], 0.0f)
      << "kerning survives the cut";
}

TEST(BakedFont, BytesThatAreNoBakeAreRefused) {
  std::vector<std::uint8_t> bytes = SaveBakedFont(BakeFont(Bytes(testing_support::kLabelFont)));
  const auto refusal = [](std::span<const std::uint8_t> damaged) {
    try {
      LoadBakedFont(damaged);
    } catch (const RenderError& failure) {
      return std::string(failure.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refusal(std::span(bytes).first(bytes.size() - 1)), "the font bake is cut short");
  bytes.push_back(0);
  EXPECT_EQ(refusal(bytes), "the font bake is damaged");
  bytes[0] = 'X';
  EXPECT_EQ(refusal(bytes), "not a font bake");
}

TEST(BakedFont, AFontWithoutAGlyphTheLabelsNeedIsRefusedByName) {
  try {
    BakeFont(Bytes(testing_support::kFontWithoutLetters));
    FAIL() << "a font without letters was baked";
  } catch (const RenderError& failure) {
    EXPECT_STREQ(failure.what(), "the label font has no glyph for 'A'");
  }
}

}  // namespace
}  // namespace render
