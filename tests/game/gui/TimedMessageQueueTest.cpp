/*
 * Tests that TimedMessageQueue delivers a message to a receiver found by name once enough Update
 * time has added up; the receiver writes what it gets into a list of lines.
 */
#include "game/app/RecordingReceiver.h"
#include "game/gui/TimedMessageQueue.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

TEST(TimedMessageQueueTest, MessagesGoWhenTheirTimeHasCome)
{
    Lines heard;
    RecordingReceiver mover("mover", heard);
    TimedMessageQueue queue;
    queue.Add("mover", "late", 1.0f, true);
    queue.Add("mover", "early", 0.5f, true);
    queue.Add("mover", "now", 0.0f, false);
    queue.Update(0.25f);
    EXPECT_EQ(heard, (Lines{"mover:now"}));
    // The 0.5 message goes on this second Update, since 0.25 + 0.25 reaching the delay exactly is
    // enough.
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
    queue.Add("gone", "text", 0.1f, true);
    // The last argument of Add decides it: true skips a missing receiver quietly, false makes
    // Update fail.
    EXPECT_EQ(FailedCheck([&] { queue.Update(0.2f); }), "");
    queue.Add("gone", "text", 0.1f, false);
    EXPECT_NE(FailedCheck([&] { queue.Update(0.2f); }), "");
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
