#pragma once
// The SDL window behind a window handle of the Win32 layer. Windows are created with
// SDL_WINDOW_OPENGL (OpenGL 4.5 core attributes), so the device layer can render into them.

#include "platform/WinTypes.h"

struct SDL_Window;

SDL_Window* sdlWindowOf(HWND window);
