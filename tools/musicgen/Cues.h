#pragma once
// The moments of the demo's timeline that the track is written against: section starts and
// the instant markers that the pictures react to. Seconds of music time.

#include <span>

namespace musicgen::cues {

constexpr double kHelmTunel = 5.434899;
constexpr double kPrequel = 11.006946;
constexpr double kTransitionOut = 31.580309;
constexpr double kTransitionEcho = 38.710983;
constexpr double kCrystals = 43.236111;
constexpr double kTransitionIn = 62.990812;
constexpr double kTransitionInMoar = 64.323386;
constexpr double kSwarm = 65.175783;
constexpr double kBloby = 89.526458;
constexpr double kScene1A = 89.864943;
constexpr double kScene1B = 100.834779;
constexpr double kKalejdoskop = 111.799920;
constexpr double kGostek = 133.747661;
constexpr double kSceneFadeOut = 155.695206;
constexpr double kFadeOut2 = 161.181810;
constexpr double kFastTransition = 163.502850;
constexpr double kAscension = 164.050547;
constexpr double kDistortions2 = 168.076363;
constexpr double kSeeYou = 169.268310;
constexpr double kLastFx = 172.601460;
constexpr double kDemoEnd = 179.997525;

std::span<const double> fx();
std::span<const double> notes();
std::span<const double> melodies();
std::span<const double> impulses();
std::span<const double> cameraCuts();  // "CAM" and "kamera!"
std::span<const double> flashes();     // "BLYSK"

}  // namespace musicgen::cues
