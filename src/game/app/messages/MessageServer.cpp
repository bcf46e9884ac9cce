#include "game/app/messages/MessageServer.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"

#include <deque>
#include <map>

// Everything here runs on the program's one thread, so the registry has no lock.
namespace {

using Receivers = std::map<std::string, ObjectWeakPointer<MessageReceiver>>;

Receivers& TheReceivers()
{
    static Receivers receivers;
    return receivers;
}

// Pairs in order: a receiver name, then its message.
std::deque<std::string>& ThePosted()
{
    static std::deque<std::string> posted;
    return posted;
}

ILuaFunctionCaller*& TheLuaCaller()
{
    static ILuaFunctionCaller* caller = NULL;
    return caller;
}

const char* const MESSAGE_SERVER_NULL_RECEIVER = "null";
const char* const POST_PREFIX = "post:";
const char* const LUA_PREFIX = "lua:";

void ReportNotFound(const std::string& receiverName)
{
    REPORT_ERROR("Message receiver '" + receiverName + "' not found");
}

// A weak copy of the registered receiver, empty (after the report) when there
// is none. The copy lets the receiver change the registry while it handles the
// message.
ObjectWeakPointer<MessageReceiver> FindReceiver(const std::string& receiverName)
{
    Receivers::const_iterator f = TheReceivers().find(receiverName);
    if (f == TheReceivers().end()) {
        ReportNotFound(receiverName);
        return ObjectWeakPointer<MessageReceiver>();
    }
    return f->second;
}

} // namespace

void MessageServer::SendMessage(std::string receiverName, std::string message)
{
    if (receiverName == MESSAGE_SERVER_NULL_RECEIVER) {
        ASSERT(message == "null");
        return;
    }
    if (String::IsHeadCut(receiverName, POST_PREFIX)) {
        ThePosted().push_back(receiverName);
        ThePosted().push_back(message);
        return;
    }
    if (String::IsHeadCut(receiverName, LUA_PREFIX)) {
        const std::string& functionName = receiverName;
        ASSERT(functionName != "");
        if (functionName.empty())
            return;
        ILuaFunctionCaller* caller = TheLuaCaller();
        if (caller == NULL) {
            REPORT_ERROR("Lua function '" + functionName + "' cannot be called: the Lua state is not open");
            return;
        }
        caller->CallLuaFunction(functionName, message);
        return;
    }
    ObjectWeakPointer<MessageReceiver> receiver = FindReceiver(receiverName);
    if (receiver != NULL)
        receiver->ReceiveMessage(message);
}

std::string MessageServer::SendMessageReply(std::string receiverName, std::string query)
{
    ObjectWeakPointer<MessageReceiver> receiver = FindReceiver(receiverName);
    if (receiver == NULL)
        return "";
    return receiver->ReceiveMessageReply(query);
}

bool MessageServer::IsReceiver(const std::string& receiverName)
{
    return TheReceivers().find(receiverName) != TheReceivers().end();
}

ObjectWeakPointer<MessageReceiver> MessageServer::GetReceiver(const std::string& receiverName)
{
    Receivers::const_iterator f = TheReceivers().find(receiverName);
    if (f == TheReceivers().end()) {
        ReportNotFound(receiverName);
        return ObjectWeakPointer<MessageReceiver>();
    }
    ASSERT(f->second != NULL);
    return f->second;
}

void MessageServer::AddReceiver(const std::string& receiverName, ObjectWeakPointer<MessageReceiver> newReceiver)
{
    ASSERT(receiverName != "");
    ASSERT(receiverName != "null");
    ASSERT(newReceiver != NULL);
    if (receiverName.empty() || receiverName == MESSAGE_SERVER_NULL_RECEIVER || newReceiver == NULL)
        return;
    if (IsReceiver(receiverName)) {
        REPORT_ERROR("Message receiver '" + receiverName + "' already registered");
        return;
    }
    TheReceivers().insert(Receivers::value_type(receiverName, newReceiver));
}

void MessageServer::RemoveReceiver(const std::string& receiverName, ObjectWeakPointer<MessageReceiver> receiver)
{
    Receivers::iterator i = TheReceivers().find(receiverName);
    ASSERT_TEXT(i != TheReceivers().end(), "i != _receivers.end()");
    if (i == TheReceivers().end())
        return;
    ASSERT(i->first == receiverName);
    // Weak links compare only with NULL; the link record names the object.
    ASSERT_TEXT(i->second.GetLinkInfo() == receiver.GetLinkInfo(), "i->second == receiver");
    if (i->second.GetLinkInfo() != receiver.GetLinkInfo())
        return;
    TheReceivers().erase(i);
}

void MessageServer::ProcessPostedMessages()
{
    // A handler that pumps frames (a level's upload) reaches this again from
    // the frame's GUI update. What was posted meanwhile waits for the loop
    // below, which goes on once the handler has returned: no posted message
    // runs inside another one.
    static bool delivering = false;
    if (delivering)
        return;
    struct Delivering {
        bool& flag;
        ~Delivering() { flag = false; }
    } scope{delivering};
    delivering = true;
    std::deque<std::string>& posted = ThePosted();
    while (!posted.empty()) {
        std::size_t size = posted.size();
        ASSERT(size >= 2);
        if (size < 2) {
            posted.clear();
            return;
        }
        std::string receiverName = posted.front();
        posted.pop_front();
        std::string message = posted.front();
        posted.pop_front();
        SendMessage(receiverName, message);
    }
}

void MessageServer::CheckNoReceivers() { ASSERT_TEXT(TheReceivers().empty(), "_receivers.empty()"); }

void MessageServer::SetLuaFunctionCaller(ILuaFunctionCaller* caller) { TheLuaCaller() = caller; }
