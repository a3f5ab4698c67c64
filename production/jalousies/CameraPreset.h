#pragma once
// The scene's fixed camera positions.

#include "production/CameraPreset.h"

#include <array>

// The five positions the "CAM" cuts choose between, in index order.
inline constexpr std::array<CameraPreset, 5> kJalousiesPresets{{
    {{5.76111f, 0.535799f, -11.0033f, 0.0f}, {5.46329f, 0.420556f, -10.0557f, 0.0f}},
    {{7.17419f, 0.675324f, -5.52928f, 0.0f}, {6.27985f, 0.634503f, -5.08376f, 0.0f}},
    {{12.8464f, 3.66531f, 3.07463f, 0.0f}, {11.9451f, 3.4092f, 2.72512f, 0.0f}},
    {{-9.79763f, 0.400676f, -2.936562f, 0.0f}, {-6.79826f, 0.427507f, -0.960004f, 0.0f}},
    {{6.50166f, 4.95224f, -0.150194f, 0.0f}, {5.5619f, 4.74264f, -0.420249f, 0.0f}},
}};
