// marking_upward.h -- a model header that reaches up into app/, which the check must find
#pragma once

#include "app/keyboard.h"
#include "ground/globals.h"
