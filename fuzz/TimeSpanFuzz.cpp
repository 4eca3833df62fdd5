// The daily-reward clock's stored texts: the span kept under "differnce" and the packed time under
// "sysString". Whatever the text, reading it never crashes, and a span that reads back is written
// out again as text that reads back to the same span.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/state/DailyClock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed zone, so that a run is the same on every machine.
    DailyClock::SetZoneOffsetForTests(3600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto span = DailyClock::ParseSpan(text)) {
        const std::string written = DailyClock::FormatSpan(*span);
        auto again = DailyClock::ParseSpan(written);
        FUZZ_CHECK(again.has_value(), "a span read from the store does not read back once written");
        FUZZ_CHECK(again->ticks == span->ticks, "a span changes when written and read back");
    }

    if (auto packed = DailyClock::ParsePacked(text)) {
        // Every packed value unpacks to some local time, and that time packs again.
        LocalTime t = DailyClock::Unpack(*packed);
        (void)DailyClock::Pack(t);
        FUZZ_CHECK(DailyClock::ParsePacked(std::to_string(*packed)) == packed,
                   "a packed time changes when written and read back");
    }
    return 0;
}
