#pragma once
// The production's title cards and the closing card: which image shows at which timeline event,
// where on the screen, and for how long.

#include "toolkit/Sprite.h"

#include <array>

// Where a card sits, for a screen of w by h pixels.
enum class CardPlace {
  Centre,       // (w / 2, h / 2), the image's centre there
  BottomRight,  // (w - 96, h - 56), the image's bottom-right corner there
  TopRight,     // (w - 96, 64), the image's top-right corner there
};

struct TitleCard {
  const char* image;
  const char* event;  // fades in when this event starts
  CardPlace place;
  float shownFor;  // seconds from the event to the end of the fade-out
};

inline constexpr std::array<TitleCard, 10> titleCards = {{
    {"durnel.png", "=DURNEL=", CardPlace::Centre, 5.0f},
    {"halvane.png", "Halvane", CardPlace::Centre, 5.0f},
    {"PO-RIN.png", "PO-RIN", CardPlace::BottomRight, 4.0f},
    {"GLIMB.png", "GLIMB", CardPlace::TopRight, 4.0f},
    {"SANDO.png", "SANDO", CardPlace::BottomRight, 4.0f},
    {"QUELLOR.png", "QUELLOR", CardPlace::TopRight, 4.0f},
    {"TEMBRA.png", "TEMBRA", CardPlace::BottomRight, 4.0f},
    {"KIRRAN.png", "KIRRAN", CardPlace::TopRight, 4.0f},
    {"OSTERVALE.png", "OSTERVALE", CardPlace::BottomRight, 4.0f},
    {"SEEYOU.png", "SEE YOU", CardPlace::Centre, 5.0f},
}};

// The greetings scroll: its top-left corner at (32, h - 64), shown at fixed times.
inline constexpr const char* kGreetingsImage = "greetings.png";
inline constexpr float kGreetingsFadeInStart = 133.74767f;
inline constexpr float kGreetingsFadeOutStart = 159.74767f;
inline constexpr float kGreetingsFadeSpeed = 2.0f;
