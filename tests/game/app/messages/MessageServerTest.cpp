/*
 * Checks how messages are routed by the text of their address: a plain name goes to the receiver
 * registered under it, "lua:" to the Lua caller, and "post:" into a queue that
 * ProcessPostedMessages empties. Receivers register while they are constructed and leave when they
 * are destroyed, and the registry does not own them. The registry, queue and Lua caller are static
 * and shared by the tests, so receivers live in local smart pointers and the fixture takes its Lua
 * caller out again. The last tests cover the message value itself and a receiver and message pair
 * read from XML.
 */
#include "game/app/RecordingReceiver.h"
#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/messages/ReceiverAndMessage.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Takes the place of the Lua state and keeps the calls as name(argument), ready to compare as
// text.
class FakeLua : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& functionName, const std::string& argument) override
    {
        calls.push_back(functionName + "(" + argument + ")");
    }
    Lines calls;
};

class MessageServerTest : public ::testing::Test {
protected:
    void SetUp() override { MessageServer::SetLuaFunctionCaller(&lua); }
    // The server would otherwise keep a pointer into a fixture that no longer exists.
    void TearDown() override { MessageServer::SetLuaFunctionCaller(NULL); }

    FakeLua lua;
    // Receivers of one test write into the same list, so the order between different receivers can
    // be seen.
    Lines heard;
};

std::string Unhandled(const std::string& text, const std::string& receiver)
{
    return "Error: Message " + text + " was not handled by receiver " + receiver;
}

} // namespace

TEST_F(MessageServerTest, EachKindOfReceiverGetsItsMessage)
{
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    // This pair is accepted and goes nowhere: neither list below has a line for it.
    MessageServer::SendMessage("null", "null");
    MessageServer::SendMessage("Screen", "clear children list");
    // What follows the prefix is the function's name, and the message text becomes its argument.
    MessageServer::SendMessage("lua:GameFunc", "started");
    EXPECT_EQ(heard, Lines{"Screen:clear children list"});
    EXPECT_EQ(lua.calls, Lines{"GameFunc(started)"});
    EXPECT_EQ(MessageServer::SendMessageReply("Screen", "get state"), "state of Screen");
    EXPECT_TRUE(MessageServer::IsReceiver("Screen"));
    // Names are matched with their case.
    EXPECT_FALSE(MessageServer::IsReceiver("screen"));
    EXPECT_EQ(MessageServer::GetReceiver("Screen")->GetReceiverName(), "Screen");
}

TEST_F(MessageServerTest, PostedMessagesWaitForTheNextDeliveryAndKeepTheirOrder)
{
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    ObjectSmartPointer<RecordingReceiver> shop(new RecordingReceiver("Shop", heard));
    MessageServer::SendMessage("post:Screen", "first");
    // On this text the receiver posts "reposted" to itself, which puts a new message in the queue
    // while it is being delivered.
    MessageServer::SendMessage("post:Shop", "repost");
    // A delivery takes off one prefix. The first turn sends to "post:Screen", which queues the
    // text again at the end, behind "last" and behind "reposted", whose sender stood earlier in
    // the queue.
    MessageServer::SendMessage("post:post:Screen", "posted twice");
    MessageServer::SendMessage("post:lua:GameFunc", "later");
    MessageServer::SendMessage("post:Screen", "last");
    // Nothing may arrive before the delivery, not even for a receiver that is already there.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(lua.calls.empty());

    MessageServer::ProcessPostedMessages();
    // What is posted during the delivery is delivered by the same call, after
    // everything that was waiting before it.
    EXPECT_EQ(heard, (Lines{"Screen:first", "Shop:repost", "Screen:last", "Shop:reposted", "Screen:posted twice"}));
    // Lua calls go to a list of their own, so this shows that the call came, not its place among
    // the others.
    EXPECT_EQ(lua.calls, Lines{"GameFunc(later)"});

    heard.clear();
    // A second delivery finds the queue empty; messages are not sent twice.
    MessageServer::ProcessPostedMessages();
    EXPECT_TRUE(heard.empty());
}

TEST_F(MessageServerTest, WrongRoutesAreReported)
{
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    // The "null" address does not swallow everything: a text other than "null" is refused there.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("null", "hello"); }), "Assertion failed in MessageServer.cpp");
    // An empty function name is stopped by the server and does not reach the Lua caller.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("lua:", "x"); }), "Assertion failed in MessageServer.cpp");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Nobody", "x"); }), "Error: Message receiver 'Nobody' not found");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("Nobody", "get state"); }),
              "Error: Message receiver 'Nobody' not found");
    EXPECT_EQ(Refusal([] { MessageServer::GetReceiver("Nobody"); }), "Error: Message receiver 'Nobody' not found");
    // Prefixes mean nothing to queries.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("post:Screen", "get state"); }),
              "Error: Message receiver 'post:Screen' not found");

    // Without a Lua caller the same address is reported by function name instead of being called
    // through a null pointer.
    MessageServer::SetLuaFunctionCaller(NULL);
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("lua:GameFunc", "x"); }),
              "Error: Lua function 'GameFunc' cannot be called: the Lua state is not open");
    EXPECT_TRUE(heard.empty());
}

TEST_F(MessageServerTest, UnhandledTextsAreReportedInTheProgramsOwnWords)
{
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    // The receiver was found but did not know the text, so the report names both, unlike the "not
    // found" error for a missing receiver.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Screen", "?bogus"); }), Unhandled("?bogus", "Screen"));
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("Screen", "get size"); }), Unhandled("get size", "Screen"));
    // When the reporter lets it pass, the answer is empty.
    std::string answer = "unset";
    // The start value "unset" proves that the empty answer came from the call and that the
    // assignment was reached.
    RunWhileUnwinding([&] { answer = MessageServer::SendMessageReply("Screen", "get size"); });
    EXPECT_EQ(answer, "");
}

TEST_F(MessageServerTest, ReceiversAreHeldWeaklyAndLeaveWithTheirObject)
{
    {
        ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
        // A weak pointer, so holding it here does not keep the receiver alive through the step
        // below.
        ObjectWeakPointer<MessageReceiver> registered = MessageServer::GetReceiver("Screen");
        // With a receiver still registered this check has to fail; after the block the same call
        // passes.
        EXPECT_EQ(Refusal([] { MessageServer::CheckNoReceivers(); }), "Assertion failed in MessageServer.cpp");
        // Assigning an empty pointer drops the last owner, which destroys the receiver and takes
        // its name out of the registry.
        screen = ObjectSmartPointer<RecordingReceiver>();
        // The registry kept nothing alive: the object is gone with its last owner.
        EXPECT_EQ(Refusal([&] { registered->GetReceiverName(); }), "Assertion failed in ObjectPointerBase.h");
    }
    EXPECT_FALSE(MessageServer::IsReceiver("Screen"));
    EXPECT_EQ(Refusal([] { MessageServer::CheckNoReceivers(); }), "");
    // The name is free again.
    ObjectSmartPointer<RecordingReceiver> again(new RecordingReceiver("Screen", heard));
    MessageServer::SendMessage("Screen", "back");
    EXPECT_EQ(heard, Lines{"Screen:back"});
}

TEST_F(MessageServerTest, NamesAreCheckedWhenReceiversRegister)
{
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    // Wrapped in a lambda because the construction itself registers the name and is therefore what
    // gets refused.
    auto second = [&] { ObjectSmartPointer<RecordingReceiver> twin(new RecordingReceiver("Screen", heard)); };
    EXPECT_EQ(Refusal(second), "Error: Message receiver 'Screen' already registered");
    // The refused second one took nothing of the first with it.
    MessageServer::SendMessage("Screen", "still here");
    EXPECT_EQ(heard, Lines{"Screen:still here"});

    // An empty name is caught in the receiver's own constructor, before the server is involved.
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<RecordingReceiver> unnamed(new RecordingReceiver("", heard)); }),
              "Assertion failed in MessageReceiver.cpp");
    {
        // A receiver may be called "null", but it stays out of the registry and can be destroyed
        // without an error about a missing entry.
        ObjectSmartPointer<RecordingReceiver> hidden(new RecordingReceiver("null", heard));
        EXPECT_FALSE(MessageServer::IsReceiver("null"));
    }
    EXPECT_EQ(Refusal([] { MessageServer::AddReceiver("Other", ObjectWeakPointer<MessageReceiver>()); }),
              "Assertion failed in MessageServer.cpp");
    ObjectWeakPointer<MessageReceiver> first(screen);
    // Given directly to the server the reserved name is refused; leaving it out quietly is the
    // receiver's doing, as above.
    EXPECT_EQ(Refusal([&] { MessageServer::AddReceiver("null", first); }), "Assertion failed in MessageServer.cpp");
    // Removing needs a name that is registered, even when the pointer is that of a living
    // receiver.
    EXPECT_EQ(Refusal([&] { MessageServer::RemoveReceiver("Other", first); }), "Assertion failed in MessageServer.cpp");
    // The name alone is not enough to remove an entry: here it is registered, but the pointer is
    // empty. The check below shows that the entry stayed.
    EXPECT_EQ(Refusal([] { MessageServer::RemoveReceiver("Screen", ObjectWeakPointer<MessageReceiver>()); }),
              "Assertion failed in MessageServer.cpp");
    EXPECT_TRUE(MessageServer::IsReceiver("Screen"));
}

TEST(MessageTest, MatchesByNameAndValue)
{
    // The value is compared as text, sign included, so "-27" and "27" differ. Asking by name alone
    // ignores the value.
    Message key("KeyPress", "-27");
    EXPECT_TRUE(key.is("KeyPress"));
    EXPECT_TRUE(key.is("KeyPress", "-27"));
    EXPECT_FALSE(key.is("KeyPress", "27"));
    EXPECT_FALSE(key.is("MouseWheel"));
    // An integer goes into number and leaves value empty; a message made from a name alone has
    // number 0.
    Message wheel("MouseWheel", 3);
    EXPECT_EQ(wheel.number, 3);
    EXPECT_EQ(wheel.value, "");
    EXPECT_EQ(Message("Quit").number, 0);
}

TEST(ReceiverAndMessageTest, ReadsItsPairAndSendsIt)
{
    Lines heard;
    ObjectSmartPointer<RecordingReceiver> screen(new RecordingReceiver("Screen", heard));
    ObjectSmartPointer<XmlDocumentRead> document = ReadText("<construction receiver=\"Screen\" message=\"show\"/>");
    // Both attributes are read in the constructor, so the pair can be sent later without going
    // back to the element.
    ReceiverAndMessage pair(ObjectSmartPointer<XmlElement>(document->GetRootElement()));
    EXPECT_EQ(pair.GetReceiver(), "Screen");
    EXPECT_EQ(pair.GetMessage(), "show");
    // Send goes out at once through the server, so the receiver must be registered by then, though
    // not yet when the pair is read.
    pair.Send();
    EXPECT_EQ(heard, Lines{"Screen:show"});
    // With one attribute missing the construction itself is refused, so no half-filled pair comes
    // about. The error names the element, the attribute and the line of the text.
    ObjectSmartPointer<XmlDocumentRead> partial = ReadText("<construction receiver=\"Screen\"/>");
    EXPECT_EQ(Refusal([&] { ReceiverAndMessage(ObjectSmartPointer<XmlElement>(partial->GetRootElement())); }),
              "Error: element <construction> has no attribute 'message', which it needs\nin XML text, line 1\n"
              "check: _object != NULL");
}

} // namespace CZ_TEST_FILE
