// command_script.h -- the built-in script of 60 moves, played from start-up
#pragma once

#include <cstdint>

constexpr int kCommandListLength = 61; // 60 codes and the terminating 0
extern const int32_t CommandList[kCommandListLength];

// One script step when the cube rests; false once the terminating 0 is reached.
bool CommandCube(const int32_t* list);

// Reads and reports the layers, then plays one code: 1/2 upper +-30, 3 revolve,
// 4/5 bottom +-30, 0 the end; any other code moves nothing.
void DoCommandCube(int32_t code);
