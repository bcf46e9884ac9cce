/*
 * Checks two readers of XML settings: the pair of help delays and the keys of a motion spline.
 * Each test feeds literal elements to a reader, looks at the values that come out, then at the
 * elements that must fail. Assertion failures are compared by their text; for a missing attribute
 * it is enough that some failure is reported.
 */
#include "game/core/curves/KeySpline.h"
#include "game/gui/tree/HelpTimes.h"
#include "game/gui/motion/ReadSplineKeys.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

TEST(HelpTimesAndKeysTest, HelpTimesMustNotReshowLaterThanTheyFirstShow)
{
    struct Case {
        const char* xml;
        const char* refusal;
    };
    // Equal times pass, so the limit is reshow <= initial. The last row is below its initial time
    // and still fails: a negative reshow is refused in its own right.
    const Case cases[] = {
        {R"(<times initial="0.14" reshow="0.0"/>)", ""},
        {R"(<times initial="0.5" reshow="0.5"/>)", ""},
        {R"(<times initial="0.1" reshow="0.2"/>)", "Assertion failed in HelpTimes.cpp"},
        {R"(<times initial="0.1" reshow="-0.1"/>)", "Assertion failed in HelpTimes.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { HelpTimes times(ParseElement(c.xml)); }), c.refusal) << c.xml;
    HelpTimes times(ParseElement(R"(<times initial="0.14" reshow="0.0"/>)"));
    EXPECT_FLOAT_EQ(times.initialTime, 0.14f);
    EXPECT_EQ(times.reshowTime, 0.0f);
    EXPECT_NE(FailureOf([] { HelpTimes times(ParseElement(R"(<times initial="0.14"/>)")); }), "");
}

TEST(HelpTimesAndKeysTest, PathKeysEndAtTheOwnersPosition)
{
    KeySpline spline;
    spline.AddKey(7, 0.5f); // replaced
    ReadSplineKeys(spline, ParseElement(R"(<path><comment/><key time="0.4" value="-0.05"/></path>)"));
    // One key was written and two come out: the element before it is passed over, the key added by
    // hand is gone, and an end key gives 1 at time 1.
    ASSERT_EQ(spline.keys.size(), 2u);
    EXPECT_FLOAT_EQ(spline.GetValue(0.4f), -0.05f);
    EXPECT_FLOAT_EQ(spline.GetValue(1.0f), 1.0f);
    // Before the first key its segment goes on rather than holding the key.
    EXPECT_NE(spline.GetValue(0.2f), -0.05f);

    // Keys out of time order are sorted; every element after the first key
    // counts, whatever its name.
    ReadSplineKeys(spline, ParseElement(R"(<path><key time="0.5" value="0.25"/><k time="0.1" value="0.01"/>
        </path>)"));
    // Two elements and the end key; the one written second, at 0.1, now stands first.
    ASSERT_EQ(spline.keys.size(), 3u);
    EXPECT_FLOAT_EQ(spline.keys[0].time, 0.1f);
    EXPECT_FLOAT_EQ(spline.GetValue(0.5f), 0.25f);

    EXPECT_EQ(Refusal([&] { ReadSplineKeys(spline, ParseElement("<path/>")); }), "Assertion failed in KeySpline.h");
    EXPECT_NE(FailureOf([&] { ReadSplineKeys(spline, ParseElement(R"(<path><key time="0.1"/></path>)")); }), "");
}

} // namespace

} // namespace CZ_TEST_FILE
