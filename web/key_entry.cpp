// key_entry.cpp -- the page's way in: one typed character, as GLUT would hand it over
//
// The page reads the character typed (event.key), so Shift+1 arrives as '!' and Caps Lock
// works as on the desktop; its on-screen buttons come through here too.
#include <emscripten.h>

#include "app/keyboard.h"

extern "C" EMSCRIPTEN_KEEPALIVE void PressKey(int key) {
    KeyboardInput(static_cast<unsigned char>(key), 0, 0);
}
