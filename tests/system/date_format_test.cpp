/*
 * Checks that a UTC record becomes local date and time text, and that a record naming no moment is
 * refused. The fixture sets the process's TZ variable for each test and puts the old state back
 * afterwards.
 */
#include "engine/system/date_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The times are the player's local ones: the test fixes the zone.
class DateFormat : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Remembered apart from the text, so that an unset TZ is unset again and not left as an
        // empty one.
        hadZone_ = zone != nullptr;
        if (hadZone_) oldZone_ = zone;
        // POSIX counts the offset westwards, hence the minus sign for the east.
        setenv("TZ", "UTC-2", 1);  // two hours east of UTC
        tzset();
    }
    void TearDown() override {
        if (hadZone_) setenv("TZ", oldZone_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    bool hadZone_ = false;
    std::string oldZone_;
};

TEST_F(DateFormat, ShowsTheLocalDateAndTimeOfAUtcRecord) {
    sys::TimeRecord utc;
    utc.year = 2026;
    utc.month = 12;
    utc.day = 31;
    utc.hour = 23;
    utc.minute = 5;
    std::string date, time;
    ASSERT_TRUE(sys::FormatLocalDateAndTime(utc, &date, &time));
    EXPECT_EQ(date, "1 January 2027");  // past midnight locally
    EXPECT_EQ(time, "01:05");
}

TEST_F(DateFormat, RefusesRecordsThatNameNoMoment) {
    std::string date = "kept", time = "kept";
    EXPECT_FALSE(sys::FormatLocalDateAndTime(sys::TimeRecord{}, &date, &time));  // a zeroed record
    // Month 13 must not be carried over into January 2027, as mktime would do.
    sys::TimeRecord bad;
    bad.year = 2026;
    bad.month = 13;
    bad.day = 1;
    EXPECT_FALSE(sys::FormatLocalDateAndTime(bad, &date, &time));
    EXPECT_EQ(date, "kept");
}

}  // namespace
