// Which links are opened; nothing is launched outside the windowed app.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/Links.h"
#include "sdk/Platform.h"

namespace {

TEST(LinksTest, OnlyWebAndMailLinksAreOpened) {
    sdk::Platform::ResetForTests();
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://mechshift.example/privacy", true},
        {"HTTP://mechshift.example", true},
        {"mailto:help@mechshift.example?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {":nothing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        eng::LogCapture log;
        eng::TraceCapture trace;
        EXPECT_EQ(sdk::Links::Open(c.url), c.allowed);
        EXPECT_EQ(log.Contains("refused"), !c.allowed);
        auto lines = trace.OfKind("sdk");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["opened"].get<bool>(), c.allowed);
    }
}

}  // namespace
