#pragma once
#include "game/movies/dialogs/PersDialogMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a step's attributes make of its text and description lines: the same
// for a dialogue step and a tutorial step, both read by one helper. The fonts
// are the test font (an "A" 10 wide, a blank 4).
struct StepTextCase {
    const char* attributes;
    std::vector<std::string> text;
    std::vector<std::string> desc;
};

inline std::vector<StepTextCase> StepTextCases()
{
    return {
        // The literal text wins; the resource is never looked up, so a
        // missing one does no harm.
        {"text='A' textResource='NO SUCH STRING'", {"A"}, {}},
        {"textResource='LOADING'", {"Loading"}, {}},
        {"text='A' desc='B' descResource='NO SUCH STRING'", {"A"}, {"B"}},
        {"text='A' descResource='LOADING'", {"A"}, {"Loading"}},
        {"text='A' desc=''", {"A"}, {}},
        // An empty text is still one (empty) line of the panel.
        {"text=''", {""}, {}},
        {"text='AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA' desc='BBBBBBBBBB BBBBBBBBBB BBBBBBBBBB'",
         {"AAAAAAAAAA AAAAAAAAAA", "AAAAAAAAAA"},
         {"BBBBBBBBBB BBBBBBBBBB", "BBBBBBBBBB"}},
    };
}

// Every case through the reader given (the step's attributes to the filled step).
template <class Read>
void ExpectStepTexts(Read&& read)
{
    for (const StepTextCase& c : StepTextCases()) {
        PersDialogMessage msg = read(c.attributes);
        EXPECT_EQ(msg.textLines, c.text) << c.attributes;
        EXPECT_EQ(msg.descLines, c.desc) << c.attributes;
    }
}

// What a step without the shared attributes holds: the usual face, one
// button, no pause, no arrow, no click-through areas.
inline void ExpectContentDefaults(const PersDialogMessage& msg)
{
    EXPECT_EQ(msg.emotion, "usual");
    EXPECT_FALSE(msg.twoButton);
    EXPECT_FALSE(msg.newScreen);
    EXPECT_EQ(msg.pause, 0.0f);
    EXPECT_TRUE(msg.arrow == NULL);
    EXPECT_TRUE(msg.transparent.empty());
}
