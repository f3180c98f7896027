#pragma once
// The server-time reply "DD-MM-YYYY#HH:MM:SS": a calendar date and a 24-hour time, taken
// as they stand (no time zone). A reply that is not a real date and time is answered with
// "use the device's time" rather than a made-up date.
#include <string>
#include <string_view>

#include "engine/platform/device_clock.h"

namespace framework {

struct TimeReply {
    bool useDeviceTime = true;  // the reply did not parse
    engine::LocalDateTime time; // valid only when useDeviceTime is false
};

// Split at "#", the date at "-", the time at ":"; every piece a decimal number (blanks around
// a piece are allowed, so a trailing line break does not spoil a reply). Wrong piece counts,
// signs, other characters and impossible dates (31 April, 29 February outside a leap year,
// hour 24) do not parse.
TimeReply ParseTimeReply(std::string_view text);

// The reply as the endpoint writes it: two-digit fields, a four-digit year.
std::string FormatTimeReply(const engine::LocalDateTime& t);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

}  // namespace framework
