#include "framework/services/package_id.h"

namespace framework {
namespace {
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    bool segmentStart = true;
    for (char c : id) {
        if (segmentStart) {
            if (!Letter(c)) return false;
            segmentStart = false;
            ++segments;
        } else if (c == '.') {
            segmentStart = true;
        } else if (!Letter(c) && !Digit(c) && c != '_') {
            return false;
        }
    }
    return !segmentStart && segments >= 2;
}

}  // namespace framework
