// globals_below.h -- a ground header that includes only its own floor: no finding
#pragma once

#include "ground/speeds.h"
