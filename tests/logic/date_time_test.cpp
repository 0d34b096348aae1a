// date_time_test.cpp -- the stamp: local calendar date and time, weekday 1 = Sunday
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "automation/date_time.h"
#include "tests/support/korvex_test.h"

namespace {

// TZ for the C library: POSIX's setenv, or the Microsoft C library's own calls.
void SetZone(const char* zone) {
#if defined(_WIN32)
    _putenv_s("TZ", zone);
    _tzset();
#else
    setenv("TZ", zone, 1);
    tzset();
#endif
}

void ClearZone() {
#if defined(_WIN32)
    _putenv_s("TZ", ""); // an empty value removes the variable
    _tzset();
#else
    unsetenv("TZ");
    tzset();
#endif
}

// Sets TZ for the test and puts the old value back afterwards.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        SetZone(zone);
    }
    ~ZoneGuard() {
        if (hadOld_) {
            SetZone(old_.c_str());
        } else {
            ClearZone();
        }
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// The stamp for epoch time `t` in a zone `offsetSeconds` east of UTC, worked out from
// the day count alone (proleptic Gregorian calendar; 1 January 1970 was a Thursday).
std::string StampAt(int64_t t, int64_t offsetSeconds) {
    const int64_t local = t + offsetSeconds;
    int64_t days = local / 86400;
    int64_t secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t weekday = ((days + 4) % 7 + 7) % 7 + 1; // 1 = Sunday
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d (%d) %02d:%02d:%02d\n", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day), static_cast<int>(weekday),
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return text;
}

} // namespace

TEST(DateTimeTest, StampFormatsTheLocalTimeOfNow) {
    // Checks the reference itself on dates whose answers are known.
    EXPECT_EQ(StampAt(0, 0), "1970/01/01 (5) 00:00:00\n");
    EXPECT_EQ(StampAt(951782400, 0), "2000/02/29 (3) 00:00:00\n");
    EXPECT_EQ(StampAt(1704067199, 0), "2023/12/31 (1) 23:59:59\n");

    struct Zone {
        const char* tz;
        int64_t offsetSeconds; // east of UTC
    };
    const Zone zones[] = {{"KVX-9:30", 9 * 3600 + 1800}, {"KVY+11", -11 * 3600}, {"UTC0", 0}};
    std::string printed[3];
    int k = 0;
    for (const Zone& zone : zones) {
        ZoneGuard guard(zone.tz);
        const int64_t before = static_cast<int64_t>(std::time(nullptr));
        const std::string out = CaptureOutput([] { PrintDateTime(); });
        const int64_t after = static_cast<int64_t>(std::time(nullptr));
        bool matched = false;
        for (int64_t t = before; t <= after && !matched; ++t)
            matched = out == StampAt(t, zone.offsetSeconds);
        EXPECT_TRUE(matched) << zone.tz << ": printed " << out << "expected "
                             << StampAt(before, zone.offsetSeconds);
        printed[k++] = out;
    }
    // The zones lie half an hour apart in their minutes: the stamp follows TZ.
    EXPECT_NE(printed[0].substr(14), printed[1].substr(14));
}
