/*
 * Turns a Recording into one compact byte string and back, and refuses bytes it cannot accept with
 * a one-line reason. Encode builds the body in one Writer, then wraps it with the magic, format,
 * game version, length and checksum. Decode checks that wrapping first, then walks the body with a
 * Reader in the order Encode wrote it. Nothing in the body names its fields, so a write helper and
 * its read twin have to change together, and kFormat with them. ReadFile adds the checks on the
 * file itself and hands its bytes to Decode.
 */
#include "app/replay/replay_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/json_text.h"

namespace app::replay {
namespace {

// Single characters rather than a string literal, so there is no closing null and sizeof is
// exactly the eight bytes written and compared.
constexpr char kMagic[8] = {'R', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
// These limits bind only the reading side. Encode does not test them, so a recording must stay
// within them for its own file to be readable again.
constexpr std::size_t kMaxName = 64;           // a key, pad button or axis name
constexpr std::size_t kMaxText = 4u << 20;     // the store and the result line
constexpr std::size_t kMaxVersion = 64;

// 64-bit FNV-1a: xor a byte in, then multiply, letting the product wrap. It tells whether the body
// changed since it was written, not whether its values make sense, so Decode still checks ranges
// afterwards.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned, or bytes above 0x7f would be sign-extended where char is signed and give
    // another hash there.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Appends to one growing string, low byte first by shifting, so the file does not depend on the
// byte order of the machine.
class Writer {
public:
    std::string out;
    void u8(unsigned v) { out.push_back(char(v & 0xff)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte, which is why small differences are stored where
    // possible.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(unsigned(v) | 0x80);
            v >>= 7;
        }
        u8(unsigned(v));
    }
    // Folds the sign into the lowest bit so small negative numbers stay short: 0, -1, 1, -2 become
    // 0, 1, 2, 3. A plain cast would make -1 a ten-byte varint.
    void zigzag(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(unsigned(v >> (8 * i)));
    }
    void f32(float v) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8(unsigned(b >> (8 * i)));
    }
    void f64(double v) { fixed64(std::bit_cast<std::uint64_t>(v)); }
    void text(std::string_view s) {
        varint(s.size());
        out.append(s);
    }
};

// Every read is checked against what is left; the first failure is kept and later reads
// return zeros, so a caller checks once at the end of a section.
class Reader {
public:
    // Keeps only a view, so the bytes must outlive the reader and whatever rest() returns.
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    std::size_t left() const { return in_.size() - at_; }
    void fail(const std::string& why) {
        if (why_.empty()) why_ = why;
    }
    unsigned u8() {
        if (!ok()) return 0;
        if (at_ >= in_.size()) {
            fail("it ends in the middle of a record");
            return 0;
        }
        // Without the cast, a byte such as 0xff would turn into a huge unsigned number where char
        // is signed.
        return static_cast<unsigned char>(in_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // At most ten bytes are taken, at shifts 0 to 63, so a damaged run of continuation bits
        // cannot loop on or shift too far.
        for (int shift = 0; shift < 64 && ok(); shift += 7) {
            const unsigned b = u8();
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        // Also reached when the reader had failed before the call; fail() then keeps the earlier
        // reason.
        fail("a number in it runs past 64 bits");
        return 0;
    }
    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        // Undoes the folding: 3 gives 1 ^ -1, which is -2, and 2 gives 1 ^ 0, which is 1.
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    std::uint64_t fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(u8()) << (8 * i);
        return v;
    }
    float f32() {
        std::uint32_t b = 0;
        for (int i = 0; i < 4; ++i) b |= std::uint32_t(u8()) << (8 * i);
        return std::bit_cast<float>(b);
    }
    double f64() { return std::bit_cast<double>(fixed64()); }
    std::string text(std::size_t max, const char* what) {
        const std::uint64_t n = varint();
        if (!ok()) return {};
        // Both length tests come before the copy, so a damaged length is refused without
        // allocating for it.
        if (n > max) {
            fail(std::string(what) + " is longer than a replay ever holds");
            return {};
        }
        if (n > left()) {
            fail("it ends in the middle of a record");
            return {};
        }
        std::string s(in_.substr(at_, std::size_t(n)));
        at_ += std::size_t(n);
        return s;
    }
    // A count of items each at least `minBytes` long: never more than the bytes left allow.
    std::size_t count(std::uint64_t max, std::size_t minBytes, const char* what) {
        const std::uint64_t n = varint();
        if (!ok()) return 0;
        // The limit is tested first, which keeps the product from wrapping for the limits used
        // here. With 30 bytes left and 18 bytes an item, a count of 2 needs 36 and is refused
        // before any loop or reserve relies on it.
        if (n > max || n * minBytes > left()) {
            fail(std::string("its count of ") + what + " (" + std::to_string(n) + ") is more than it holds");
            return 0;
        }
        return std::size_t(n);
    }
    std::string_view rest() const { return in_.substr(at_); }
    void skip(std::size_t n) { at_ += std::min(n, left()); }

private:
    std::string_view in_;
    std::size_t at_ = 0;
    std::string why_;
};

bool finite(float v) { return std::isfinite(v); }
bool finite(double v) { return std::isfinite(v); }

// A frame's real time as whole microseconds where it is one exactly (a window's frames are
// measured so), else its bits. Runs of equal frames are one entry.
void writeFrames(Writer& w, const std::vector<double>& frames) {
    std::vector<std::pair<double, std::uint64_t>> runs;
    for (double dt : frames) {
        // Compared by bits, because the exact double has to come back: == would merge 0.0 with
        // -0.0.
        if (!runs.empty() && std::bit_cast<std::uint64_t>(runs.back().first) == std::bit_cast<std::uint64_t>(dt))
            ++runs.back().second;
        else
            runs.emplace_back(dt, 1);
    }
    w.varint(runs.size());
    for (const auto& [dt, n] : runs) {
        w.varint(n);
        const double us = std::round(dt * 1e6);
        // Repeats the very division readFrames does, so a match means the same double returns.
        // 0.016 passes as 16000 and takes a tag and two bytes; 1.0 / 60 rounds to 16667, which
        // divides back to another value, so it is stored as its eight raw bytes.
        if (us >= 0 && us < 1e12 && us / 1e6 == dt) {
            w.u8(0);
            w.varint(std::uint64_t(us));
        } else {
            w.u8(1);
            w.f64(dt);
        }
    }
}

void readFrames(Reader& r, std::vector<double>& frames) {
    // Three bytes is the smallest run: one each for the repeat count, the tag and a short
    // microsecond value.
    const std::size_t runs = r.count(kMaxFrames, 3, "frame runs");
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < runs && r.ok(); ++i) {
        const std::uint64_t n = r.varint();
        double dt = 0;
        const unsigned tag = r.u8();
        // Has to stay a division by 1e6. Multiplying by 1e-6 can round differently, and the
        // replayed frame time would no longer be the recorded one.
        if (tag == 0) dt = double(r.varint()) / 1e6;
        else if (tag == 1) dt = r.f64();
        else r.fail("a frame in it has an unknown kind");
        if (!r.ok()) return;
        total += n;
        if (n == 0 || total > kMaxFrames) return r.fail("it holds more frames than any run has");
        // Not-a-number needs its own test, since it would slip past both comparisons. A frame of
        // zero length is accepted.
        if (!finite(dt) || dt < 0 || dt > 3600) return r.fail("a frame in it lasts " + std::to_string(dt) + " s");
        frames.insert(frames.end(), std::size_t(n), dt);
    }
}

void writeEvent(Writer& w, const engine::InputEvent& e) {
    // The enum's number itself goes into the file, as touch phases do below, so renumbering either
    // enum changes what existing files mean.
    w.u8(unsigned(e.kind));
    // Kinds that break out of the switch share the position written after it; keys, pad buttons
    // and axes return early because they have none. readEvent must split the kinds the same way.
    switch (e.kind) {
        case engine::InputEvent::TouchEv:
            w.zigzag(e.id);
            w.u8(unsigned(e.phase));
            break;
        case engine::InputEvent::PointerButton:
            w.zigzag(e.id);
            w.u8(e.down);
            break;
        case engine::InputEvent::PointerMove: break;
        case engine::InputEvent::Key:
        case engine::InputEvent::PadButton:
            w.text(e.key);
            w.u8(e.down);
            return;
        case engine::InputEvent::PadAxis:
            w.text(e.key);
            w.f32(e.pos.x);
            return;
    }
    w.f32(e.pos.x);
    w.f32(e.pos.y);
}

bool readEvent(Reader& r, engine::InputEvent& e) {
    const unsigned kind = r.u8();
    // Tested before the cast, with PadAxis taken as the highest kind; a new kind placed after it
    // has to move this bound.
    if (kind > engine::InputEvent::PadAxis) {
        r.fail("an input event in it has an unknown kind");
        return false;
    }
    e.kind = engine::InputEvent::Kind(kind);
    // Accepts -1 to 31. On a bad id it still returns a number, but the reader has failed by then
    // and the event is dropped.
    auto id = [&] {
        const std::int64_t v = r.zigzag();
        if (v < -1 || v > 31) r.fail("an input event in it names pointer " + std::to_string(v));
        return int(v);
    };
    switch (e.kind) {
        case engine::InputEvent::TouchEv: {
            e.id = id();
            const unsigned phase = r.u8();
            if (phase > unsigned(engine::TouchPhase::Canceled)) r.fail("a touch in it has an unknown phase");
            e.phase = engine::TouchPhase(phase);
            break;
        }
        case engine::InputEvent::PointerButton:
            e.id = id();
            e.down = r.u8() != 0;
            break;
        case engine::InputEvent::PointerMove: break;
        case engine::InputEvent::Key:
        case engine::InputEvent::PadButton:
            e.key = r.text(kMaxName, "a key name");
            e.down = r.u8() != 0;
            return r.ok();
        case engine::InputEvent::PadAxis:
            e.key = r.text(kMaxName, "an axis name");
            e.pos.x = r.f32();
            // Written as a negated range so that not-a-number, which fails both comparisons, is
            // refused too.
            if (r.ok() && !(e.pos.x >= -1 && e.pos.x <= 1)) r.fail("an axis in it is moved beyond its end");
            return r.ok();
    }
    e.pos.x = r.f32();
    e.pos.y = r.f32();
    if (r.ok() && !(std::abs(e.pos.x) <= 1e6f && std::abs(e.pos.y) <= 1e6f))
        r.fail("an input event in it is far off any screen");
    return r.ok();
}

void writeClock(Writer& w, const engine::Time::ClockState& c) {
    // The order of these two lists is the file layout, and readClock repeats it through pointers
    // to the same fields.
    for (float v : {c.timeScale, c.deltaTime, c.unscaledDeltaTime, c.smoothDeltaTime, c.fixedDeltaTime}) w.f32(v);
    for (double v : {c.time, c.fixedTime, c.unscaledTime, c.frameRealtime}) w.f64(v);
    w.zigzag(c.frameCount);
}

void readClock(Reader& r, engine::Time::ClockState& c) {
    float* floats[] = {&c.timeScale, &c.deltaTime, &c.unscaledDeltaTime, &c.smoothDeltaTime, &c.fixedDeltaTime};
    for (float* v : floats) *v = r.f32();
    double* doubles[] = {&c.time, &c.fixedTime, &c.unscaledTime, &c.frameRealtime};
    for (double* v : doubles) *v = r.f64();
    const std::int64_t frames = r.zigzag();
    if (!r.ok()) return;
    // The frame count has to fit the int it is cast to below, and the fixed step must be above
    // zero, unlike the other times, which may be zero.
    bool sane = frames >= 0 && frames < (std::int64_t(1) << 31) && c.fixedDeltaTime > 0 && c.fixedDeltaTime <= 1;
    for (float* v : floats) sane = sane && finite(*v) && *v >= 0;
    for (double* v : doubles) sane = sane && finite(*v) && *v >= 0 && *v < 1e9;
    if (!sane) return r.fail("its clock holds values no run has");
    c.frameCount = int(frames);
}

void writeHeld(Writer& w, const engine::InputHeld& h) {
    w.varint(h.touches.size());
    for (const engine::Touch& t : h.touches) {
        w.zigzag(t.fingerId);
        w.u8(unsigned(t.phase));
        for (float v : {t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y}) w.f32(v);
    }
    // One bit a button: buttons 0 and 2 held together give 5.
    w.u8((h.buttons[0] ? 1 : 0) | (h.buttons[1] ? 2 : 0) | (h.buttons[2] ? 4 : 0));
    w.f32(h.mouse.x);
    w.f32(h.mouse.y);
    for (const auto* names : {&h.keys, &h.pad}) {
        w.varint(names->size());
        for (const std::string& n : *names) w.text(n);
    }
    w.varint(h.axes.size());
    for (const auto& [name, v] : h.axes) {
        w.text(name);
        w.f32(v);
    }
}

void readHeld(Reader& r, engine::InputHeld& h) {
    // Eighteen bytes is the smallest touch: one for the finger, one for the phase and four floats.
    const std::size_t touches = r.count(10, 18, "held touches");
    for (std::size_t i = 0; i < touches && r.ok(); ++i) {
        engine::Touch t;
        const std::int64_t id = r.zigzag();
        const unsigned phase = r.u8();
        t.position.x = r.f32();
        t.position.y = r.f32();
        t.deltaPosition.x = r.f32();
        t.deltaPosition.y = r.f32();
        if (!r.ok()) return;
        // Stricter than the ids of input events: a held touch may not carry -1.
        if (id < 0 || id > 31 || phase > unsigned(engine::TouchPhase::Canceled) || !finite(t.position.x) ||
            !finite(t.position.y) || !finite(t.deltaPosition.x) || !finite(t.deltaPosition.y))
            return r.fail("a held touch in it holds values no device gives");
        t.fingerId = int(id);
        t.phase = engine::TouchPhase(phase);
        h.touches.push_back(t);
    }
    const unsigned buttons = r.u8();
    for (int b = 0; b < 3; ++b) h.buttons[b] = (buttons >> b) & 1;
    h.mouse.x = r.f32();
    h.mouse.y = r.f32();
    if (r.ok() && (!finite(h.mouse.x) || !finite(h.mouse.y))) return r.fail("its pointer is nowhere");
    for (auto* names : {&h.keys, &h.pad}) {
        // Keys and pad buttons are two lists with the same layout, each with its own count; an
        // empty name is one length byte, hence the minimum of 1.
        const std::size_t n = r.count(256, 1, "held keys");
        for (std::size_t i = 0; i < n && r.ok(); ++i) names->push_back(r.text(kMaxName, "a key name"));
    }
    const std::size_t axes = r.count(16, 5, "pad axes");
    for (std::size_t i = 0; i < axes && r.ok(); ++i) {
        std::string name = r.text(kMaxName, "an axis name");
        const float v = r.f32();
        if (r.ok() && !(v >= -1 && v <= 1)) return r.fail("an axis in it is moved beyond its end");
        h.axes.emplace_back(std::move(name), v);
    }
}

// The parsed value is thrown away, since the Recording keeps the text. This only establishes that
// the text parses to an object, and files the refusal with the reader so that Decode reports it
// like the rest.
bool jsonObject(const std::string& text, const char* what, Reader& r) {
    nlohmann::json j;
    std::string why;
    if (!engine::ParseJson(text, j, why, 16) || !j.is_object()) {
        r.fail(std::string("its ") + what + " is not a JSON object");
        return false;
    }
    return true;
}

}  // namespace

// The body is finished in its own Writer first, because its length goes in front of it and its
// checksum behind.
std::string Encode(const Recording& rec) {
    Writer body;
    body.zigzag(rec.level);
    body.zigzag(rec.train);
    body.varint(rec.seed);
    body.text(rec.source);
    body.text(rec.store);
    writeClock(body, rec.clock);
    writeHeld(body, rec.held);
    writeFrames(body, rec.frames);
    body.varint(rec.screens.size());
    std::uint32_t last = 0;
    for (const ScreenAt& s : rec.screens) {
        // Frames are stored as the distance from the entry before: 10, 10, 13 become 10, 0, 3. The
        // list must be in ascending order, or the unsigned difference wraps and Decode finds the
        // frame out of range. Events and control steps work the same way.
        body.varint(s.frame - last);
        last = s.frame;
        // Clamped before the cast, as a negative size would become an enormous unsigned number.
        body.varint(std::uint64_t(std::max(0, s.width)));
        body.varint(std::uint64_t(std::max(0, s.height)));
    }
    body.varint(rec.events.size());
    last = 0;
    for (const EventAt& e : rec.events) {
        body.varint(e.frame - last);
        last = e.frame;
        writeEvent(body, e.event);
    }
    body.varint(rec.controls.size());
    last = 0;
    for (const ControlsAt& c : rec.controls) {
        body.varint(c.step - last);
        last = c.step;
        body.f32(c.throttle);
        // Brake is bit 0, horn bit 1 and points bits 2 and 3, so braking with points at 2 gives 9.
        body.u8((c.brake ? 1 : 0) | (c.horn ? 2 : 0) | (unsigned(c.points & 3) << 2));
    }
    body.text(rec.result);

    Writer file;
    file.out.append(kMagic, sizeof kMagic);
    file.varint(kFormat);
    file.text(rec.gameVersion);
    file.varint(body.out.size());
    file.out += body.out;
    file.fixed64(fnv1a(body.out));
    return file.out;
}

// The result starts out blank and is filled as reading goes on, so after a false return it may be
// half filled and is not for use. The reason is set only on failure.
bool Decode(std::string_view bytes, const std::string& gameVersion, Recording& out, std::string& why) {
    out = Recording{};
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a replay file (it does not start as one)";
        return false;
    }
    Reader head(bytes.substr(sizeof kMagic));
    const std::uint64_t format = head.varint();
    // Format and version are judged before length and checksum, so a file from another build is
    // named as that rather than called damaged.
    if (head.ok() && format != kFormat) {
        why = "a replay of another format (" + std::to_string(format) + "; this game reads " + std::to_string(kFormat) + ")";
        return false;
    }
    out.gameVersion = head.text(kMaxVersion, "its game version");
    // Said in the refusal below: only plain printable text is.
    if (head.ok() && std::any_of(out.gameVersion.begin(), out.gameVersion.end(), [](char c) { return c < 0x20 || c > 0x7e; })) {
        why = "damaged: its game version is not a version number";
        return false;
    }
    if (head.ok() && out.gameVersion != gameVersion) {
        why = "recorded by game version " + out.gameVersion + "; this is version " + gameVersion +
              ", and a run plays the same only on the version that recorded it";
        return false;
    }
    const std::uint64_t length = head.varint();
    if (!head.ok()) {
        why = "cut short: " + head.why();
        return false;
    }
    // The 8 is the checksum behind the body. For a length of 100, 107 bytes left is cut short and
    // 109 means one byte too many.
    if (length + 8 > head.left()) {
        why = "cut short: it holds " + std::to_string(head.left()) + " of its " + std::to_string(length + 8) + " bytes";
        return false;
    }
    if (length + 8 < head.left()) {
        why = "damaged: " + std::to_string(head.left() - length - 8) + " bytes follow its end";
        return false;
    }
    const std::string_view body = head.rest().substr(0, std::size_t(length));
    head.skip(std::size_t(length));
    // Covers the body only; the header fields before it are checked one by one above.
    if (head.fixed64() != fnv1a(body)) {
        why = "damaged: its contents do not match their checksum";
        return false;
    }

    Reader r(body);
    // Declarators in one declaration are evaluated left to right, so level is read before train.
    // As arguments of one call their order would be open.
    const std::int64_t level = r.zigzag(), train = r.zigzag();
    const std::uint64_t seed = r.varint();
    if (r.ok() && (level < 1 || level > 1000)) r.fail("it names level " + std::to_string(level));
    if (r.ok() && (train < 1 || train > 1000)) r.fail("it names train " + std::to_string(train));
    if (r.ok() && seed > 0xffffffffull) r.fail("its seed is out of range");
    out.level = int(level);
    out.train = int(train);
    out.seed = std::uint32_t(seed);
    out.source = r.text(kMaxName, "who drove");
    out.store = r.text(kMaxText, "its store");
    if (r.ok()) jsonObject(out.store, "store", r);
    readClock(r, out.clock);
    readHeld(r, out.held);
    readFrames(r, out.frames);
    // Frame 0 opens the level, and the screen and event checks below need at least one frame to
    // fall in.
    if (r.ok() && out.frames.empty()) r.fail("it holds no frames");
    const auto frameCount = std::uint32_t(out.frames.size());
    std::uint64_t at = 0;
    const std::size_t screens = r.count(kMaxFrames, 3, "screen sizes");
    for (std::size_t i = 0; i < screens && r.ok(); ++i) {
        at += r.varint();
        const std::uint64_t w = r.varint(), h = r.varint();
        if (!r.ok()) break;
        if (at >= frameCount || w < 1 || h < 1 || w > 16384 || h > 16384) r.fail("a screen size in it is out of range");
        out.screens.push_back({std::uint32_t(at), int(w), int(h)});
    }
    at = 0;
    // Two bytes is a loose minimum, the frame distance and the kind, but enough to tie the reserve
    // below to the real size of the body.
    const std::size_t events = r.count(std::uint64_t(kMaxFrames) * 64, 2, "input events");
    out.events.reserve(events);
    for (std::size_t i = 0; i < events && r.ok(); ++i) {
        at += r.varint();
        EventAt e;
        if (!readEvent(r, e.event)) break;
        if (at >= frameCount) r.fail("an input event in it comes after its last frame");
        e.frame = std::uint32_t(at);
        out.events.push_back(std::move(e));
    }
    at = 0;
    // A frame runs at most maximumDeltaTime / fixedDeltaTime steps; a generous bound is enough.
    const std::uint64_t maxSteps = std::uint64_t(frameCount) * 64 + 64;
    // Six bytes an entry: the step distance, a four-byte throttle and the flags. For 600 frames
    // the bound is 38464 steps.
    const std::size_t controls = r.count(maxSteps, 6, "control changes");
    out.controls.reserve(controls);
    for (std::size_t i = 0; i < controls && r.ok(); ++i) {
        at += r.varint();
        ControlsAt c;
        c.throttle = r.f32();
        const unsigned flags = r.u8();
        if (!r.ok()) break;
        // Points may be 0 to 2, so flags of 9 pass while 12, which would be points 3, are refused.
        if (at > maxSteps || !(c.throttle >= 0 && c.throttle <= 1) || (flags >> 2) > 2 || (flags >> 4))
            r.fail("a control setting in it is out of range");
        c.step = std::uint32_t(at);
        c.brake = flags & 1;
        c.horn = flags & 2;
        c.points = int(flags >> 2);
        out.controls.push_back(c);
    }
    out.result = r.text(kMaxText, "its result");
    if (r.ok()) jsonObject(out.result, "result", r);
    // Leftover bytes mean that writer and reader disagree on the layout, even though the checksum
    // matched.
    if (r.ok() && r.left() != 0) r.fail(std::to_string(r.left()) + " bytes follow its last record");
    if (!r.ok()) {
        why = "damaged: " + r.why();
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, const std::string& gameVersion, Recording& out, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = path + ": no such file";
        return false;
    }
    // Folders and devices are turned away before opening, as a size or an end cannot be relied on
    // for them.
    if (!std::filesystem::is_regular_file(status)) {
        why = path + ": not a file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        why = path + ": larger than a replay ever is (" + std::to_string(size) + " bytes)";
        return false;
    }
    // Needs its own answer: streaming an empty file inserts no characters, which sets the fail
    // bit, and it would be reported below as unreadable.
    if (size == 0) {
        why = path + ": not a replay file (it is empty)";
        return false;
    }
    // Binary mode matters on Windows, where text mode would translate line endings inside the
    // data.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    if (!in || !(s << in.rdbuf())) {
        why = path + ": cannot be read";
        return false;
    }
    if (!Decode(s.str(), gameVersion, out, why)) {
        why = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app::replay
