// Which links are opened, and what the player hears when nothing opened one; nothing is launched
// outside the windowed app.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/AndroidUtility.h"
#include "sdk/Links.h"
#include "sdk/Platform.h"

namespace {

std::vector<eng::Trace::Json> Calls(const eng::TraceCapture& trace, const char* call) {
    std::vector<eng::Trace::Json> out;
    for (auto& l : trace.OfKind("sdk"))
        if (l["call"] == call) out.push_back(l);
    return out;
}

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
        sdk::AndroidUtility::ResetForTests();
        EXPECT_EQ(sdk::Links::Open(c.url), c.allowed);
        EXPECT_EQ(log.Contains("refused"), !c.allowed);
        auto lines = Calls(trace, "openURL");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["opened"].get<bool>(), c.allowed);
        EXPECT_EQ(sdk::AndroidUtility::ToastText(), c.allowed ? "" : sdk::Links::NotOpenedMessage);
    }
}

// In the windowed app the opener's own answer counts: a program that is missing, or that exits with
// a failure, leaves the player a toast and the trace a truthful line.
TEST(LinksTest, AnOpenerThatFailsIsReportedAsFailure) {
    struct Case {
        const char* opener;
        bool started;  // what Open returns: the opener ran
        bool opened;   // and took the link
    };
    const Case cases[] = {
        {"true", true, true},
        {"false", true, false},
        {"/nonexistent/mechshift-opener", false, false},
    };
    const std::string savedOpener = sdk::Links::opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        eng::Engine::ResetForTests();
        sdk::AndroidUtility::ResetForTests();
        sdk::Platform::interactive = true;
        sdk::Links::opener = c.opener;
        eng::LogCapture log;
        eng::TraceCapture trace;
        EXPECT_EQ(sdk::Links::Open("https://mechshift.example/about"), c.started);
        sdk::Links::WaitForOpeners();
        EXPECT_EQ(sdk::Links::PendingOpeners(), 0);
        EXPECT_EQ(sdk::AndroidUtility::ToastText(), c.opened ? "" : sdk::Links::NotOpenedMessage);
        EXPECT_EQ(log.Contains("nothing opened https://mechshift.example/about"), !c.opened);
        EXPECT_EQ(Calls(trace, "openURL").at(0)["opened"].get<bool>(), c.started);
        EXPECT_EQ(Calls(trace, "openURLFailed").size(), c.started && !c.opened ? 1u : 0u);
    }
    sdk::Links::opener = savedOpener;
    sdk::Platform::ResetForTests();
}

// The frame loop notices an opener's end by itself, without anyone waiting for it.
TEST(LinksTest, TheFrameLoopReapsTheOpener) {
    eng::Engine::ResetForTests();
    sdk::AndroidUtility::ResetForTests();
    sdk::Platform::interactive = true;
    const std::string savedOpener = sdk::Links::opener;
    sdk::Links::opener = "false";
    ASSERT_TRUE(sdk::Links::Open("https://mechshift.example/about"));
    // Wait until the opener has ended, leaving it unreaped for the frame to find.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(sdk::Links::PendingOpeners(), 1);
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(sdk::Links::PendingOpeners(), 0);
    EXPECT_EQ(sdk::AndroidUtility::ToastText(), sdk::Links::NotOpenedMessage);
    sdk::Links::opener = savedOpener;
    sdk::Platform::ResetForTests();
}

}  // namespace
