/*
 * Checks that the title cards are placed on the overlay and fade in and out at the times of their
 * timeline events. The timeline has to be loaded before createTitleCards, which takes the start
 * times from it and fills the shared SpriteOverlay. Tests then either inspect the sprites directly
 * or advance their fades frame by frame and look at which names would be drawn. The base fixture
 * supplies the screen and empties the overlay between tests.
 */
#include "production/TitleCards.h"

#include "engine/GpuResource.h"
#include "production/Demo.h"
#include "tests/engine/LogCapture.h"
#include "tests/production/ProductionScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Where a card must sit and when it must be visible. Corner cards keep 96 pixels from the right
// edge (1280 - 96 = 1184), with y at 64 or at 720 - 56 = 664.
struct CardExpectation {
  const char* image;
  std::int32_t x, y;
  SpriteAnchor anchor;
  float shownFrom, goneFrom;  // music time: the fade-in starts, the fade-out has ended
};

// On the 1280 x 720 screen, with the times of the embedded script.
const CardExpectation kCards[] = {
    {"durnel.png", 640, 360, SpriteAnchorCentre, 7.403937f, 12.403937f},
    {"halvane.png", 640, 360, SpriteAnchorCentre, 21.983529f, 26.983529f},
    {"PO-RIN.png", 1184, 664, SpriteAnchorBottomRight, 45.994628f, 49.994628f},
    {"GLIMB.png", 1184, 64, SpriteAnchorTopRight, 47.871428f, 51.871428f},
    {"SANDO.png", 1184, 664, SpriteAnchorBottomRight, 51.494694f, 55.494694f},
    {"QUELLOR.png", 1184, 64, SpriteAnchorTopRight, 53.332394f, 57.332394f},
    {"TEMBRA.png", 1184, 664, SpriteAnchorBottomRight, 56.955660f, 60.955660f},
    {"KIRRAN.png", 1184, 64, SpriteAnchorTopRight, 59.875126f, 63.875126f},
    {"OSTERVALE.png", 1184, 664, SpriteAnchorBottomRight, 62.664259f, 66.664259f},
    {"SEEYOU.png", 640, 360, SpriteAnchorCentre, 169.268310f, 174.268310f},
    {"greetings.png", 32, 656, SpriteAnchorTopLeft, 133.74767f, 160.24767f},
};

class TitleCards : public ProductionScreenTest {
protected:
  void SetUp() override {
    // The base step comes first because it clears sprites left in the process-wide overlay by an
    // earlier test.
    ProductionScreenTest::SetUp();
    demo.timeline.load();
  }

  // The overlay owns the sprite, so the pointer is only borrowed. A missing name makes at() throw,
  // which fails the test.
  Sprite* sprite(const char* image) { return SpriteOverlay::instance().sprites.at(image).get(); }

  // Plays the overlay's fade rule for every card at 60 frames per second on up to t.
  void playTo(float t) {
    // now carries on from the previous call, so times within a test must rise; an earlier t does
    // nothing. The loop stops at the last whole frame that does not pass t.
    constexpr float kFrame = 1.0f / 60.0f;
    for (; now + kFrame <= t; now += kFrame) fadeAll(now + kFrame, kFrame);
  }

  // drawn describes the latest frame only. A card counts when its fade reports it active and its
  // alpha is more than a trace above zero.
  void fadeAll(float t, float dt) {
    drawn.clear();
    for (auto& [name, card] : SpriteOverlay::instance().sprites) {
      if (card->advanceFade(t, dt) && card->alpha > 0.00001f) drawn.push_back(name);
    }
  }

  bool isDrawn(const std::string& name) const { return std::find(drawn.begin(), drawn.end(), name) != drawn.end(); }

  Demo demo;
  float now = 0.0f;
  std::vector<std::string> drawn;
};

TEST_F(TitleCards, SitsEachCardAtItsPlaceWithItsTimes) {
  demo.createTitleCards(adapter(), currentScreen);
  ASSERT_EQ(SpriteOverlay::instance().sprites.size(), std::size(kCards));
  for (const CardExpectation& card : kCards) {
    SCOPED_TRACE(card.image);
    const Sprite* s = sprite(card.image);
    EXPECT_EQ(s->x, static_cast<float>(card.x));
    EXPECT_EQ(s->y, static_cast<float>(card.y));
    // The pivot depends on the size of the loaded image, so it is worked out from the real texture
    // and not listed in the table.
    const SpritePivot pivot = spritePivot(card.anchor, s->image->desc.width, s->image->desc.height);
    EXPECT_EQ(s->pivotX, pivot.x);
    EXPECT_EQ(s->pivotY, pivot.y);
    EXPECT_EQ(s->fadeInStart, card.shownFrom);
    // The fade-out takes 1 / speed seconds.
    EXPECT_NEAR(s->fadeOutStart + 1.0f / s->fadeOutSpeed, card.goneFrom, 1e-4f);
    EXPECT_EQ(s->fadeInSpeed, s->fadeOutSpeed);
    EXPECT_EQ(s->alpha, 0.0f);
  }
  EXPECT_EQ(sprite("durnel.png")->fadeInSpeed, 1.0f);
  EXPECT_EQ(sprite("greetings.png")->fadeInSpeed, 2.0f);
  EXPECT_EQ(SpriteOverlay::instance().findGreetings(), sprite("greetings.png"));
}

// durnel.png starts at 7.403937 with speed 1, so it is opaque by 9.0. Its fade-out runs from
// 11.403937 to 12.403937, which puts alpha near 0.5 at 11.9 and removes the card by 12.42.
TEST_F(TitleCards, FadeInAndOutAtTheirMusicTimes) {
  demo.createTitleCards(adapter(), currentScreen);
  playTo(7.3f);
  EXPECT_TRUE(drawn.empty());
  playTo(9.0f);
  EXPECT_EQ(sprite("durnel.png")->alpha, 1.0f);
  EXPECT_EQ(drawn, std::vector<std::string>{"durnel.png"});
  playTo(11.9f);
  EXPECT_NEAR(sprite("durnel.png")->alpha, 0.5f, 0.05f);
  playTo(12.42f);
  EXPECT_FALSE(isDrawn("durnel.png"));
  playTo(48.5f);
  // The first two corner cards overlap in time: code at the bottom, music at the top.
  EXPECT_EQ(drawn, (std::vector<std::string>{"GLIMB.png", "PO-RIN.png"}));
  EXPECT_EQ(sprite("PO-RIN.png")->alpha, 1.0f);
  // At 48.5 this card is about 0.63 s into its fade-in, past half but not required to be complete.
  EXPECT_GT(sprite("GLIMB.png")->alpha, 0.5f);
  playTo(140.0f);
  EXPECT_EQ(drawn, std::vector<std::string>{"greetings.png"});
  playTo(160.3f);
  EXPECT_TRUE(drawn.empty());
  playTo(172.0f);
  EXPECT_EQ(drawn, std::vector<std::string>{"SEEYOU.png"});
}

TEST_F(TitleCards, TheGreetingsShowOnlyTheirTop64PixelsAtFirst) {
  demo.createTitleCards(adapter(), currentScreen);
  const Sprite* greetings = sprite("greetings.png");
  const Matrix4 world =
      spriteWorld(*greetings, greetings->image->desc.width, greetings->image->desc.height, kWidth, kHeight);
  const Vector4 top = Vector4{0, -1, 0, 1} * world;
  // The top left corner must land at (32, 656), which leaves the 64 rows from 656 to 720 on the
  // screen and the rest of the card below it.
  EXPECT_NEAR(top.y, kHeight - 64.0f, 0.01f);
  EXPECT_NEAR(top.x, 32.0f, 0.01f);
}

TEST_F(TitleCards, ACardWithoutItsEventIsLoggedAndNeverShown) {
  Demo partial;
  // A second Demo is used because the fixture's own timeline already holds the full script. Here
  // only durnel.png finds its event.
  partial.timeline.loadScript("7.403937\t7.403937 =DURNEL=\n");
  LogCapture log;
  partial.createTitleCards(adapter(), currentScreen);
  EXPECT_TRUE(log.contains("Title card halvane.png: no timeline event \"Halvane\""));
  EXPECT_TRUE(log.contains("Title card SEEYOU.png: no timeline event \"SEE YOU\""));
  EXPECT_FALSE(log.contains("durnel.png"));
  EXPECT_EQ(sprite("durnel.png")->fadeInStart, 7.403937f);
  // The card is still created, but its start stays at -1. Playing to 30 s passes the 21.98 s at
  // which it would otherwise appear, and its alpha must still be 0.
  EXPECT_EQ(sprite("halvane.png")->fadeInStart, -1.0f);
  playTo(30.0f);
  EXPECT_EQ(sprite("halvane.png")->alpha, 0.0f);
}

}  // namespace
