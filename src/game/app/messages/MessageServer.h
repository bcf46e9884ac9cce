#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class ILuaFunctionCaller;
class MessageReceiver;

// The registry of named receivers and the router of every text message. The
// receiver name chooses the route: "null" drops the message, "post:" queues it
// for the next delivery, "lua:" calls a global Lua function, anything else is a
// registered receiver. The registry holds receivers only weakly; each one
// unregisters itself when it is destroyed.
namespace MessageServer {

void SendMessage(std::string receiverName, std::string message);
std::string SendMessageReply(std::string receiverName, std::string query);
bool IsReceiver(const std::string& receiverName);
ObjectWeakPointer<MessageReceiver> GetReceiver(const std::string& receiverName);

void AddReceiver(const std::string& receiverName, ObjectWeakPointer<MessageReceiver> newReceiver);
void RemoveReceiver(const std::string& receiverName, ObjectWeakPointer<MessageReceiver> receiver);

// Delivers the posted messages in the order posted, including those posted
// while delivering. Called again while it delivers, it leaves the messages to
// the running delivery.
void ProcessPostedMessages();
// Called last at shutdown: every receiver must be gone by then.
void CheckNoReceivers();

// The Lua state that "lua:" receivers call; NULL (the default) until the
// script layer is up.
void SetLuaFunctionCaller(ILuaFunctionCaller* caller);

} // namespace MessageServer
