// date_time.cpp -- local calendar time, weekday counted from 1 = Sunday
#include <cstdio>
#include <ctime>

#include "automation/date_time.h"
#include "ground/platform.h"

void PrintDateTime() {
    std::tm local = {};
    if (!ReadLocalNow(local)) {
        local = {}; // a time the C library cannot break down prints as zeros
    }
    std::printf("%04d/%02d/%02d (%d) ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_wday + 1);
    std::printf("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    std::printf("\n");
}
