// The tutorial's data file: the shipped one is whole, and a broken one names the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "content/tutorial/Tutorial.h"

namespace {

using content::DataError;
using content::DataFile;

TEST(TutorialData, TheShippedFileHasEveryStagesPromptAndAFadeThatEnds) {
    content::TutorialData d = content::ReadTutorialData(DataFile::Load("tutorial.json"));
    // A failed count ends the test here; seven is a floor, so a longer list of prompts also
    // passes.
    ASSERT_GE(d.texts.size(), 7u);
    for (const std::string& t : d.texts) EXPECT_FALSE(t.empty());
    // A step of zero would leave the fade where it is for ever.
    EXPECT_GT(d.fadeAmount, 0.f);
    // The ring lies ahead of the start and the beacon further on.
    EXPECT_GT(glm::length(d.firstPoint - d.start.position), 5.f);
    // Both distances are measured from the start, so this fixes the order of the two points, not
    // their direction.
    EXPECT_GT(glm::length(d.finalPoint - d.start.position), glm::length(d.firstPoint - d.start.position));
}

TEST(TutorialData, BrokenFilesNameTheFileAndTheField) {
    const std::string seven = R"(["0", "1", "2", "3", "4", "5", "6"])";
    // Wraps the two varied parts in otherwise complete JSON, so that each case carries a single
    // fault.
    auto file = [&](const std::string& texts, const std::string& fade) {
        return R"({"texts": )" + texts + R"(, "fade": )" + fade +
               R"(, "start": {"position": [0, 0, 0], "yaw": 0}, "firstPoint": [0, 0, 10], "finalPoint": [0, 0, 50]})";
    };
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {file(R"(["0", "1", "2", "3", "4", "5"])", R"({"fadeAmount": 0.1, "fadeDelay": 0.1})"),
         "tutorial.json: texts: expected at least seven prompts"},
        {file(R"(["0", "1", "2", 3, "4", "5", "6"])", R"({"fadeAmount": 0.1, "fadeDelay": 0.1})"),
         "tutorial.json: texts[3]: expected a string"},
        {file(seven, R"({"fadeAmount": 0, "fadeDelay": 0.1})"),
         "tutorial.json: fade.fadeAmount: expected a step above 0 and at most 1"},
        {file(seven, R"({"fadeAmount": 0.1})"), "tutorial.json: fade.fadeDelay: missing"},
    };
    for (const Case& c : cases) {
        // Stays empty when nothing is thrown, so a fault that the reader lets through fails the
        // comparison below.
        std::string message;
        try {
            content::ReadTutorialData(DataFile::FromString("tutorial.json", c.text));
        } catch (const DataError& e) {
            message = e.what();
        }
        // The whole text must match, index included: the bare 3 is the fourth prompt and is
        // reported as texts[3].
        EXPECT_EQ(message, c.message);
    }
}

}  // namespace
