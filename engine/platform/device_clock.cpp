#include "engine/platform/device_clock.h"

#include <cstdio>
#include <ctime>

#include "engine/time/time.h"

namespace engine {
namespace {
struct DeviceClockState {
    bool fixed = false;
    long long startSeconds = 0;
    double startRealtime = 0;
};
DeviceClockState& deviceClockState() {
    static DeviceClockState s;
    return s;
}

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
long long daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}
}  // namespace

std::string LocalDateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

long long DeviceClock::ToSeconds(const LocalDateTime& t) {
    return daysFromCivil(t.year, unsigned(t.month), unsigned(t.day)) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

LocalDateTime DeviceClock::FromSeconds(long long s) {
    long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    long long rem = s - days * 86400;
    LocalDateTime t;
    // Civil date from days (inverse of daysFromCivil).
    long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    t.year = int(y + (m <= 2));
    t.month = int(m);
    t.day = int(d);
    t.hour = int(rem / 3600);
    t.minute = int(rem % 3600 / 60);
    t.second = int(rem % 60);
    long long w = (days + 4) % 7;  // 1970-01-01 was a Thursday
    t.dayOfWeek = int(w < 0 ? w + 7 : w);
    return t;
}

std::optional<long long> DeviceClock::Parse(const std::string& iso) {
    LocalDateTime t;
    char sep = 0;
    int n = std::sscanf(iso.c_str(), "%d-%d-%d%c%d:%d:%d", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute,
                        &t.second);
    if (n == 3) {
        t.hour = t.minute = t.second = 0;
    } else if (n != 7 || (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return ToSeconds(t);
}

bool DeviceClock::SetStart(const std::string& iso) {
    auto s = Parse(iso);
    if (!s) return false;
    deviceClockState().fixed = true;
    deviceClockState().startSeconds = *s;
    deviceClockState().startRealtime = Time::realtimeSinceStartupAsDouble();
    return true;
}

void DeviceClock::ClearStart() { deviceClockState().fixed = false; }

long long DeviceClock::NowSeconds() {
    if (deviceClockState().fixed)
        return deviceClockState().startSeconds + (long long)(Time::realtimeSinceStartupAsDouble() - deviceClockState().startRealtime);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return ToSeconds(t);
}

LocalDateTime DeviceClock::Now() { return FromSeconds(NowSeconds()); }

}  // namespace engine
