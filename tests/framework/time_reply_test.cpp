#include "framework/services/time_reply.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(TimeReply, Parses) {
    struct Case {
        const char* text;
        int day, month, year, hour, minute, second, dayOfWeek;
    };
    const Case cases[] = {
        {"05-03-2021#14:07:09", 5, 3, 2021, 14, 7, 9, 5},  // a Friday
        {"5-3-2021#4:7:9", 5, 3, 2021, 4, 7, 9, 5},
        {"29-02-2024#00:00:00", 29, 2, 2024, 0, 0, 0, 4},
        {"31-12-9999#23:59:59", 31, 12, 9999, 23, 59, 59, 5},
        {"01-01-0001#00:00:00", 1, 1, 1, 0, 0, 0, 1},
        {"23-12-2026#10:00:00\n", 23, 12, 2026, 10, 0, 0, 3},
        {" 23-12-2026 # 10:00:00\r\n", 23, 12, 2026, 10, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TimeReply r = ParseTimeReply(c.text);
        ASSERT_FALSE(r.useDeviceTime);
        EXPECT_EQ(r.time.day, c.day);
        EXPECT_EQ(r.time.month, c.month);
        EXPECT_EQ(r.time.year, c.year);
        EXPECT_EQ(r.time.hour, c.hour);
        EXPECT_EQ(r.time.minute, c.minute);
        EXPECT_EQ(r.time.second, c.second);
        EXPECT_EQ(r.time.dayOfWeek, c.dayOfWeek);
    }
}

TEST(TimeReply, WhatDoesNotParseMeansDeviceTime) {
    const char* cases[] = {
        "",
        "05-03-2021",
        "05-03-2021#",
        "05-03-2021#14:07",
        "05-03-2021#14:07:09#x",
        "05-03-2021-1#14:07:09",
        "05-03-2021#14:07:09:00",
        "2021-03-05T14:07:09",
        "05/03/2021#14:07:09",
        "aa-03-2021#14:07:09",
        "05-03-2021#+4:07:09",
        "05-03-2021#14:07:0x",
        "05--2021#14:07:09",
        "31-04-2021#14:07:09",
        "29-02-2023#14:07:09",
        "29-02-1900#14:07:09",
        "00-03-2021#14:07:09",
        "05-13-2021#14:07:09",
        "05-03-0000#14:07:09",
        "05-03-10000#14:07:09",
        "05-03-2021#24:00:00",
        "05-03-2021#14:60:00",
        "05-03-2021#14:07:60",
        "05-03-99999999999#14:07:09",
        "<html>502 Bad Gateway</html>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ParseTimeReply(text).useDeviceTime);
    }
}

TEST(TimeReply, FormatPadsAndReadsBack) {
    engine::LocalDateTime t;
    t.year = 2021;
    t.month = 3;
    t.day = 5;
    t.hour = 4;
    t.minute = 7;
    t.second = 9;
    EXPECT_EQ(FormatTimeReply(t), "05-03-2021#04:07:09");
    const TimeReply back = ParseTimeReply(FormatTimeReply(t));
    ASSERT_FALSE(back.useDeviceTime);
    EXPECT_EQ(back.time.ToString(), "2021-03-05T04:07:09");
}

}  // namespace
}  // namespace framework
