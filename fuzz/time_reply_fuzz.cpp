// The server-time reply: any text either parses to a real date and time that reads back the
// same when written in the reply form, or asks for the device's time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/services/time_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const framework::TimeReply reply = framework::ParseTimeReply(text);
    if (reply.useDeviceTime) return 0;
    const engine::LocalDateTime& t = reply.time;
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > framework::DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.dayOfWeek < 0 || t.dayOfWeek > 6)
        std::abort();
    const framework::TimeReply again = framework::ParseTimeReply(framework::FormatTimeReply(t));
    if (again.useDeviceTime || again.time.year != t.year || again.time.month != t.month || again.time.day != t.day ||
        again.time.hour != t.hour || again.time.minute != t.minute || again.time.second != t.second ||
        again.time.dayOfWeek != t.dayOfWeek)
        std::abort();
    return 0;
}
