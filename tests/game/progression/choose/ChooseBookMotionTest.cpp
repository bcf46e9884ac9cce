#include "ChooseFixture.h"

#include <cmath>

namespace CZ_TEST_FILE {

class ChooseBookMotionTest : public ChooseTest {
protected:
    // From (400, 300) at depth 1 to (200, 100) at depth 0.5, turned 40 degrees
    // about y on the way, in 2 s; the cover opens from second 1 over 0.6 s.
    static BookSpec Flight()
    {
        BookSpec spec;
        spec.toX = 200;
        spec.toY = 100;
        spec.toDepth = 0.5f;
        return spec;
    }

    // Runs the book to each time of the flight in turn.
    struct Row {
        float time;
        float x, y, depth;
        float coverAngle;
        bool opening;
    };
    static void Expect(ChooseControlBook& book, const std::vector<Row>& rows)
    {
        float now = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE("at " + std::to_string(row.time) + " s");
            RunItem(book, row.time - now);
            now = row.time;
            const ExactPositionSpline& s = book.GetSpline();
            EXPECT_NEAR(s.x, row.x, 0.5f);
            EXPECT_NEAR(s.y, row.y, 0.5f);
            EXPECT_NEAR(s.depth, row.depth, 0.005f);
            EXPECT_NEAR(book.GetCoverAngle(), row.coverAngle, 7.0f);
            EXPECT_EQ(book.IsOpening(), row.opening);
        }
    }
};

// The flight follows the spline from the rest place to its last key; the
// cover opens from openStartTime with the square of its share of openTime,
// full after about two thirds of it. At the end the book asks to leave.
TEST_F(ChooseBookMotionTest, TheFlightOutMovesAndOpensTheBookOverTime)
{
    std::unique_ptr<ChooseControlBook> book = MakeBook(Flight(), true);
    book->OnClick();
    EXPECT_EQ(book->GetPendingMessage(), "want to send:go 1");
    EXPECT_EQ(choosesounds::Heard(), (Lines{"click_book", "book_fly_out"}));
    // Hermite steps between two keys: 0.203 of the way at a quarter, half at
    // the middle; y runs from the key the press added, steeper at first.
    Expect(*book, {{0.5f, 359.38f, 245.31f, 0.8984f, 0, false},
                   {0.95f, 306.25f, 193.15f, 0.7656f, 0, false},
                   {1.3f, 263.18f, 155.21f, 0.6579f, 100, true},
                   {1.5f, 240.62f, 135.94f, 0.6016f, 180, true}});
    EXPECT_TRUE(book->IsBusy());
    Expect(*book, {{2.0f, 200, 100, 0.5f, 180, true}});
    EXPECT_FALSE(book->IsBusy());
    EXPECT_EQ(book->GetPendingMessage(), "want to send:let exit");
}

// "Undo" puts the book open at the end of its flight and flies it home: the
// cover closes from openStartTime + openTime back to openStartTime, and at
// time 0 the book reports that it is in its place.
TEST_F(ChooseBookMotionTest, UndoFliesTheOpenBookBackToItsPlace)
{
    std::unique_ptr<ChooseControlBook> book = MakeBook(Flight(), true);
    book->ExecuteCommand("Undo");
    EXPECT_EQ(choosesounds::Heard(), Lines{"book_fly_in"});
    EXPECT_TRUE(book->IsBusy());
    EXPECT_TRUE(book->IsFlyingBack());
    EXPECT_EQ(book->GetCoverAngle(), 95.0f);
    EXPECT_FLOAT_EQ(book->GetSpline().x, 200);
    // Run in time since "Undo": flight time left is 2 s minus that.
    Expect(*book, {{0.01f, 200.51f, 100.51f, 0.5013f, 180, true},
                   {0.4f, 230.4f, 130.4f, 0.576f, 180, true},
                   {0.8f, 275.2f, 175.2f, 0.688f, 44.4f, true},
                   {0.99f, 298.75f, 198.75f, 0.7469f, 0, true},
                   {1.02f, 302.5f, 202.5f, 0.7562f, 0, false}});
    RunItem(*book, 1.0f);
    EXPECT_FALSE(book->IsBusy());
    EXPECT_FALSE(book->IsFlyingBack());
    EXPECT_FLOAT_EQ(book->GetSpline().x, 400);
    EXPECT_EQ(book->GetPendingMessage(), "book at the position");
}

// Under the pointer a book rises to a lift at a speed, and sinks back when
// the pointer leaves; a locked book rises less and slower.
TEST_F(ChooseBookMotionTest, AHoveredBookRisesAndSinksBack)
{
    struct Case {
        bool unlocked;
        float after02, after05, after1, sunkAfter02;
    };
    for (const Case& c : {Case{true, 3, 5, 5, 2}, Case{false, 1, 2.5f, 3, 2}}) {
        SCOPED_TRACE(c.unlocked ? "unlocked" : "locked");
        BookSpec spec;
        spec.tank = "2";
        std::unique_ptr<ChooseControlBook> book = MakeBook(spec, c.unlocked);
        book->OnMouseEnter();
        EXPECT_EQ(choosesounds::Heard(), Lines{"mouse_over_book"});
        RunItem(*book, 0.2f);
        EXPECT_NEAR(book->GetSpline().y - 300, c.after02, 0.01f);
        RunItem(*book, 0.3f);
        EXPECT_NEAR(book->GetSpline().y - 300, c.after05, 0.01f);
        RunItem(*book, 0.5f);
        EXPECT_NEAR(book->GetSpline().y - 300, c.after1, 0.01f);
        EXPECT_FALSE(book->IsResting());
        book->OnMouseLeave();
        RunItem(*book, 0.2f);
        float down = c.unlocked ? 5 - 15 * 0.2f : 3 - 5 * 0.2f;
        EXPECT_NEAR(book->GetSpline().y - 300, std::max(down, 0.0f), 0.01f);
        RunItem(*book, 1.0f);
        EXPECT_FLOAT_EQ(book->GetSpline().y, 300);
        EXPECT_TRUE(book->IsResting());
    }
}

// A press adds a key at time 0 to the y curve each time, beside the one
// there: the flight starts from the raised book and the curve keeps giving
// numbers however many keys share that time.
TEST_F(ChooseBookMotionTest, EveryPressStartsTheFlightFromTheRaisedBook)
{
    std::unique_ptr<ChooseControlBook> book = MakeBook(Flight(), true);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        book->OnMouseEnter();
        RunItem(*book, 1.0f);
        EXPECT_FLOAT_EQ(book->GetSpline().y, 305);
        book->OnClick();
        RunItem(*book, 0.02f);
        EXPECT_TRUE(std::isfinite(book->GetSpline().y));
        EXPECT_GT(book->GetSpline().y, 302) << "from the raised height, not the rest height";
        for (int frame = 0; frame < 300 && book->IsBusy(); ++frame)
            book->Update(0.01f);
        EXPECT_FLOAT_EQ(book->GetSpline().y, 100);
        book->ExecuteCommand("Undo");
        RunItem(*book, 2.1f);
        book->OnMouseLeave();
        RunItem(*book, 1.0f);
        // The rest height stays the rest place's, so the book sinks all the way.
        EXPECT_FLOAT_EQ(book->GetSpline().y, 300);
        EXPECT_EQ(int(book->GetSpline().ySpline.keys.size()), 2 + press);
    }
}

// A locked book shakes along its lock spline and reports at one third of
// it; without a lock spline the press ends at once as a finished move,
// where it used to leave the book busy for ever.
TEST_F(ChooseBookMotionTest, ALockedBookShakesAndReportsOnceAThirdIn)
{
    for (bool lockSpline : {true, false}) {
        SCOPED_TRACE(lockSpline ? "with a lock spline" : "without one");
        BookSpec spec;
        spec.tank = "2";
        spec.lockSpline = lockSpline;
        std::unique_ptr<ChooseControlBook> book = MakeBook(spec, false);
        book->OnClick();
        EXPECT_EQ(choosesounds::Heard(), Lines{"blocked_book"});
        EXPECT_EQ(book->GetPendingMessage(), "");
        EXPECT_TRUE(book->IsBusy());
        std::vector<std::string> reports;
        std::vector<int> frames;
        float widest = 0;
        for (int frame = 0; frame < 150; ++frame) {
            std::string before = book->GetPendingMessage();
            book->Update(0.01f);
            widest = std::max(widest, book->GetSpline().x - 400);
            if (book->GetPendingMessage() != before) {
                reports.push_back(book->GetPendingMessage());
                frames.push_back(frame);
            }
        }
        EXPECT_FALSE(book->IsBusy());
        EXPECT_FLOAT_EQ(book->GetSpline().curTime, 0);
        if (lockSpline) {
            // One third of 0.9 s: the 30th frame of a hundredth, or the next
            // where the sum of the steps falls just short.
            EXPECT_EQ(reports, Lines{"lock book move finished 2"});
            EXPECT_NEAR(frames.at(0), 29.5, 0.5);
            EXPECT_GT(widest, 3.0f);
        } else {
            EXPECT_EQ(reports, Lines{"lock book move finished 2"});
            EXPECT_EQ(frames.at(0), 0);
            EXPECT_EQ(widest, 0.0f);
        }
    }
}

// A press on a busy book only takes its message back.
TEST_F(ChooseBookMotionTest, APressOnABusyBookOnlyClearsItsMessage)
{
    std::unique_ptr<ChooseControlBook> book = MakeBook(Flight(), true);
    book->OnClick();
    RunItem(*book, 0.5f);
    float x = book->GetSpline().x;
    choosesounds::Heard();
    book->OnClick();
    EXPECT_EQ(book->GetPendingMessage(), "");
    EXPECT_TRUE(book->IsBusy());
    EXPECT_FLOAT_EQ(book->GetSpline().x, x);
    EXPECT_EQ(choosesounds::Heard(), Lines{});
}

// The title animation runs while the pointer is on an unlocked book: its end
// messages at once, then start and end in turn every "time"; leaving sends
// the start messages. A press on a locked book sends the lock animation's
// start messages at once and its end messages after its time.
TEST_F(ChooseBookMotionTest, TitleAndLockAnimationsSendTheirMessagesInTurn)
{
    BookSpec spec;
    spec.tank = "2";
    spec.extra =
        "<titleAnimation time='0.5'><item messageStart='rise' messageEnd='sink' receiver='Title'/></titleAnimation>"
        "<lockAnimation time='0.3'><item messageStart='shake' messageEnd='still' receiver='Lock'/></lockAnimation>";
    std::unique_ptr<ChooseControlBook> unlocked = MakeBook(spec, true);
    unlocked->OnMouseEnter();
    unlocked->Update(0.01f);
    EXPECT_EQ(Heard(), Lines{"Title:sink"});
    // Steps of a hundredth: the half second is reached in the 50th or 51st.
    RunItem(*unlocked, 0.52f);
    EXPECT_EQ(Heard(), Lines{"Title:rise"});
    RunItem(*unlocked, 0.5f);
    EXPECT_EQ(Heard(), Lines{"Title:sink"});
    unlocked->OnMouseLeave();
    EXPECT_EQ(Heard(), Lines{"Title:rise"});
    RunItem(*unlocked, 1.0f);
    EXPECT_EQ(Heard(), Lines{});

    std::unique_ptr<ChooseControlBook> locked = MakeBook(spec, false);
    locked->OnMouseEnter();
    RunItem(*locked, 1.0f);
    EXPECT_EQ(Heard(), Lines{}) << "a locked book has no title animation";
    locked->OnClick();
    EXPECT_EQ(Heard(), Lines{"Lock:shake"});
    EXPECT_TRUE(locked->IsLockAnimationOn());
    RunItem(*locked, 0.25f);
    EXPECT_EQ(Heard(), Lines{});
    RunItem(*locked, 0.1f);
    EXPECT_EQ(Heard(), Lines{"Lock:still"});
    EXPECT_FALSE(locked->IsLockAnimationOn());
}

// The depth key: a book on its way to the viewer comes to the front once
// zUpTime of its flight has passed; a locked book near its rest depth sits
// just behind that.
TEST_F(ChooseBookMotionTest, AFlyingBookComesToTheFrontAfterZUpTime)
{
    std::unique_ptr<ChooseControlBook> book = MakeBook(Flight(), true);
    EXPECT_FLOAT_EQ(book->GetDepth(), 0.5f);
    book->OnClick();
    EXPECT_FLOAT_EQ(book->GetDepth(), 0.5f) << "zUpTime 0.1 not reached";
    RunItem(*book, 0.15f);
    EXPECT_FLOAT_EQ(book->GetDepth(), 1.0f);
    RunItem(*book, 2.0f);
    EXPECT_FALSE(book->IsBusy());
    EXPECT_FLOAT_EQ(book->GetDepth(), 1.0f) << "its message still waits for the screen";

    BookSpec locked;
    locked.tank = "2";
    EXPECT_FLOAT_EQ(MakeBook(locked, false)->GetDepth(), 0.99f);
    locked.depth = 2.5f;
    EXPECT_FLOAT_EQ(MakeBook(locked, false)->GetDepth(), 0.5f);
}

} // namespace CZ_TEST_FILE
