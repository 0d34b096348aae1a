// auto_mode.h -- random play, one step per frame in which the cube rests
#pragma once

void DoAutoCube();
