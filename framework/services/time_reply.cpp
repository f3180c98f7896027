#include "framework/services/time_reply.h"

#include <cstdio>
#include <vector>

namespace framework {
namespace {

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Digits only, at most 9 of them so the value fits an int; blanks around them allowed.
bool number(std::string_view piece, int& value) {
    while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
    if (piece.empty() || piece.size() > 9) return false;
    value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// 0 = Sunday, for a date of the proleptic Gregorian calendar.
int dayOfWeek(int y, int m, int d) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TimeReply ParseTimeReply(std::string_view text) {
    TimeReply reply;
    const auto halves = split(text, '#');
    if (halves.size() != 2) return reply;
    const auto date = split(halves[0], '-');
    const auto clock = split(halves[1], ':');
    if (date.size() != 3 || clock.size() != 3) return reply;
    engine::LocalDateTime t;
    if (!number(date[0], t.day) || !number(date[1], t.month) || !number(date[2], t.year) ||
        !number(clock[0], t.hour) || !number(clock[1], t.minute) || !number(clock[2], t.second))
        return reply;
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return reply;
    t.dayOfWeek = dayOfWeek(t.year, t.month, t.day);
    reply.time = t;
    reply.useDeviceTime = false;
    return reply;
}

std::string FormatTimeReply(const engine::LocalDateTime& t) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d#%02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

}  // namespace framework
