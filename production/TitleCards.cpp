/*
 * Adds one overlay sprite per table entry, timed from the timeline event the card names, and then
 * the greetings sprite with its fixed times. The timeline must be loaded first, because the start
 * times are looked up here once and copied into the sprites.
 */
#include "production/TitleCards.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "production/Demo.h"
#include "toolkit/SpriteOverlay.h"

namespace {

struct CardPosition {
  std::int32_t x;
  std::int32_t y;
  SpriteAnchor anchor;
};

// At 1920 by 1080, BottomRight gives (1824, 1024) and TopRight gives (1824, 64).
CardPosition positionOf(CardPlace place, std::int32_t w, std::int32_t h) {
  switch (place) {
    case CardPlace::Centre:
      return {w / 2, h / 2, SpriteAnchorCentre};
    case CardPlace::BottomRight:
      return {w - 96, h - 56, SpriteAnchorBottomRight};
    case CardPlace::TopRight:
      return {w - 96, 64, SpriteAnchorTopRight};
  }
  // Reached only by a value outside the enum, since each case returns.
  KX_CHECK(false, "title card place outside the table");
  return {};
}

}  // namespace

void Demo::createTitleCards(Adapter* adapter, Screen* screen) {
  SpriteOverlay& overlay = SpriteOverlay::instance();
  const std::int32_t w = screen->settings.width;
  const std::int32_t h = screen->settings.height;
  for (const TitleCard& card : titleCards) {
    const CardPosition position = positionOf(card.place, w, h);
    // The sprite is added before the event lookup, so a card without an event still has an overlay
    // entry.
    Sprite* sprite = overlay.add(adapter, card.image, position.x, position.y, position.anchor);
    const TimelineEvent* event = timeline.find(card.event);
    if (!event) {
      // Left untimed, the card is never drawn.
      logLine("Title card %s: no timeline event \"%s\"", card.image, card.event);
      continue;
    }
    sprite->fadeInStart = static_cast<float>(event->start);
    // The last second is the fade-out: an event at 10 with shownFor 5 starts fading at 14 and is
    // gone at 15.
    sprite->fadeOutStart = (sprite->fadeInStart + card.shownFor) - 1.0f;
    sprite->fadeInSpeed = 1.0f;
    sprite->fadeOutSpeed = 1.0f;
  }

  Sprite* greetings = overlay.add(adapter, kGreetingsImage, 32, h - 64, SpriteAnchorTopLeft);
  greetings->fadeInStart = kGreetingsFadeInStart;
  greetings->fadeOutStart = kGreetingsFadeOutStart;
  greetings->fadeInSpeed = kGreetingsFadeSpeed;
  greetings->fadeOutSpeed = kGreetingsFadeSpeed;
}
