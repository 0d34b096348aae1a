// date_time.h -- the date-and-time stamp printed after a recognised shape
#pragma once

// Prints "YYYY/MM/DD (weekday 1 = Sunday) hh:mm:ss\n" in local time.
void PrintDateTime();
