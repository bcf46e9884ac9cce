#pragma once
#include "game/app/messages/MessageServer.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Point.h"

#include <string>

// The hidden-object field's receiver (ISpyFieldControl): its name and the
// messages its items, fish, clock and statistics send it. A point travels as
// x, ":" and y; the field and the money text read it back with their own
// number rules, so only the split is shared.
namespace GameFieldReceiver {

inline constexpr char NAME[] = "GameField";
inline constexpr char POST[] = "post:GameField";

inline constexpr char FOUND_GROUP[] = "Found group #";
inline constexpr char FOUND_ITEM_AT[] = "Found item at ";
inline constexpr char FOUND_HINT_AT[] = "Found hint at ";
inline constexpr char MAKE_PENALTY_BUBBLE_AT[] = "Make penalty bubble at ";
inline constexpr char SEAHORSE_SHOWING_ITEM[] = "Seahorse is showing item ";
inline constexpr char HINT_SHOWN_ITEM_ID[] = "hint shown, item id ";
inline constexpr char SEAHORSE_CREATED[] = "seahorse created";
inline constexpr char ITEM_SURFACED[] = "item surfaced";
inline constexpr char SHOW_TARGETS[] = "show targets";
inline constexpr char TARGETS_ARE_SHOWN[] = "Targets are shown";
inline constexpr char FLASH_HINT[] = "flash hint";
// What the field tells itself later through its timed messages.
inline constexpr char START_GOLD_SHINE[] = "start gold shine";
inline constexpr char PLAY_ITEM_UP_BUBBLE[] = "play item_up_bubble";

inline std::string PointText(const Point& p) { return IntToString(p.x) + ":" + IntToString(p.y); }

// The two numbers of a point text, unread; false when it has no colon.
inline bool SplitPointText(const std::string& text, std::string& x, std::string& y)
{
    std::string::size_type colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    x = text.substr(0, colon);
    y = text.substr(colon + 1);
    return true;
}

inline void Send(const std::string& message) { MessageServer::SendMessage(NAME, message); }
inline void SendFoundGroup(const std::string& group) { Send(FOUND_GROUP + group); }
inline void SendFoundItemAt(const Point& at) { Send(FOUND_ITEM_AT + PointText(at)); }
inline void SendFoundHintAt(const Point& at) { Send(FOUND_HINT_AT + PointText(at)); }
// Posted: the fish drops it while the field updates its layers.
inline void PostMakePenaltyBubbleAt(const std::string& x, const std::string& y)
{
    MessageServer::SendMessage(POST, MAKE_PENALTY_BUBBLE_AT + x + ":" + y);
}

} // namespace GameFieldReceiver
