/*
 * Checks the queue that holds messages until their delay has run out and sends them from Update.
 * The tests step time by hand and compare what the receivers heard, in order, with what Count says
 * is left. The last one lets a receiver change the queue from inside a delivery, which must not
 * disturb the messages already due.
 */
#include "game/app/RecordingReceiver.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(TimedMessageQueueTest, MessagesGoWhenTheirTimeHasCome)
{
    Lines heard;
    RecordingReceiver mover("mover", heard);
    TimedMessageQueue queue;
    queue.Add("mover", "late", 1.0f, true);
    queue.Add("mover", "early", 0.5f, true);
    // No delay still means waiting for the next Update; Add itself sends nothing.
    queue.Add("mover", "now", 0.0f, false);
    queue.Update(0.25f);
    EXPECT_EQ(heard, (Lines{"mover:now"}));
    // The steps add up to exactly 0.5, and a message whose delay is just reached goes.
    queue.Update(0.25f);
    EXPECT_EQ(heard, (Lines{"mover:now", "mover:early"}));
    EXPECT_EQ(queue.Count(), 1u);
    queue.Update(0.5f);
    EXPECT_EQ(heard, (Lines{"mover:now", "mover:early", "mover:late"}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(TimedMessageQueueTest, AMissingReceiverIsSkippedOnlyWhenAsked)
{
    TemporaryLog log;
    TimedMessageQueue queue;
    // The last argument decides what happens when nobody listens under the name: true drops the
    // message quietly, false makes Update fail.
    queue.Add("gone", "text", 0.1f, true);
    EXPECT_EQ(Refusal([&] { queue.Update(0.2f); }), "");
    queue.Add("gone", "text", 0.1f, false);
    EXPECT_NE(Refusal([&] { queue.Update(0.2f); }), "");
}

TEST(TimedMessageQueueTest, ClearingDropsEverything)
{
    Lines heard;
    RecordingReceiver mover("mover", heard);
    TimedMessageQueue queue;
    queue.Add("mover", "a", 0.1f, true);
    queue.Clear();
    queue.Update(1.0f);
    EXPECT_TRUE(heard.empty());
}

// Adds to or clears the queue it is given while it handles a message.
class MeddlingReceiver : public MessageReceiver {
public:
    // Keeps references only, so the queue and the list must outlive the receiver; the test
    // declares both before it.
    MeddlingReceiver(TimedMessageQueue& queue, Lines& heard)
        : MessageReceiver(ReceiverXml("meddler")), _queue(queue), _heard(heard)
    {
    }
    void ReceiveMessage(const std::string& message) override
    {
        // Noted before the queue is touched, so the list shows the handler's own message ahead of
        // anything it causes.
        _heard.push_back("meddler:" + message);
        if (message == "add")
            _queue.Add("mover", "added", 0.0f, false);
        if (message == "clear")
            _queue.Clear();
    }

private:
    TimedMessageQueue& _queue;
    Lines& _heard;
};

TEST(TimedMessageQueueTest, AHandlerMayChangeTheQueueWhileItIsSent)
{
    Lines heard;
    RecordingReceiver mover("mover", heard);
    TimedMessageQueue queue;
    MeddlingReceiver meddler(queue, heard);
    // What a handler adds waits for the next update, even with no delay.
    queue.Add("meddler", "add", 0.1f, false);
    queue.Add("mover", "after", 0.1f, false);
    queue.Update(0.2f);
    EXPECT_EQ(heard, (Lines{"meddler:add", "mover:after"}));
    queue.Update(0.01f);
    EXPECT_EQ(heard, (Lines{"meddler:add", "mover:after", "mover:added"}));

    // Clearing drops what still waits; what was already due still goes.
    heard.clear();
    queue.Add("meddler", "clear", 0.1f, false);
    queue.Add("mover", "due too", 0.1f, false);
    queue.Add("mover", "waiting", 5.0f, false);
    queue.Update(0.2f);
    EXPECT_EQ(heard, (Lines{"meddler:clear", "mover:due too"}));
    // The message with 5 seconds to go was dropped by the handler's Clear, and the long update
    // below confirms it never arrives.
    EXPECT_EQ(queue.Count(), 0u);
    queue.Update(10.0f);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace CZ_TEST_FILE
