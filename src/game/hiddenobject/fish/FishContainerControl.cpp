/*
 * Keeps a level's seahorses and the number of hints left, and is driven by text messages.
 * ReceiveMessage cuts the known head off a message and passes the rest to the handler that parses
 * it, while Update moves the fish and drops those that have swum out. The list of fish and the
 * hint count are separate: a spent hint lowers the count at once, but its fish stays listed until
 * it is gone. The count is mirrored in the permanent storage, and the hint button is switched as
 * it reaches or leaves zero.
 */
#include "game/hiddenobject/fish/FishContainerControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/String.h"
#include "game/hiddenobject/FieldScreenReceivers.h"
#include "game/hiddenobject/FishContainerReceiver.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The heads of the two seahorse messages with the quote that opens the name.
const std::string CREATE_SEAHORSE_QUOTE = std::string(FishContainerReceiver::CREATE_SEAHORSE) + "\"";
const std::string SET_SEAHORSE_QUOTE = std::string(FishContainerReceiver::SET_SEAHORSE) + "\"";

const char* const HINTS = LevelStoreKeys::HINTS;

// A decimal integer as atoi reads it: leading blanks, a sign, digits; what
// follows is ignored, and nothing readable is 0.
int ReadInt(const std::string& text)
{
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, the comparisons catch what strtol accepts; where it is not,
    // ERANGE does. The sign picks the limit, so 3000000000 gives INT_MAX.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return value < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(value);
}

// "X:Y" around the first colon; false when there is none.
bool ReadPoint(const std::string& text, int& x, int& y)
{
    std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    // Leaves x and y alone when there is no colon. Text after the second number does no harm,
    // since ReadInt stops at the first character that is not a digit.
    x = ReadInt(text.substr(0, colon));
    y = ReadInt(text.substr(colon + 1));
    return true;
}

// The name between double quotes at the front of the text, which it removes
// with the closing quote; false when the quote is not closed.
bool CutQuotedName(std::string& text, std::string& name)
{
    // The opening quote has already gone with the message's head, so the first quote found is the
    // closing one: Coral" at 300:200 gives the name Coral and leaves the text from the blank
    // before "at".
    std::size_t quote = text.find('"');
    if (quote == std::string::npos)
        return false;
    name = text.substr(0, quote);
    text.erase(0, quote + 1);
    return true;
}

} // namespace

FishContainerControl::FishContainerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

FishContainerControl::~FishContainerControl() noexcept(false) {}

void FishContainerControl::Draw()
{
    // Drawn first, so the seahorses appear on top of the effects.
    _effects.Draw();
    for (ObjectSmartPointer<HintFish>& fish : _fishes)
        fish->Draw();
}

void FishContainerControl::Update(float dt)
{
    _effects.Update(dt);
    // A seahorse's messages reach the field and this container while it
    // swims, and the answers may add seahorses or start the level's afresh:
    // the ones of this frame are held apart from the list.
    std::vector<ObjectSmartPointer<HintFish>> swimming(_fishes.begin(), _fishes.end());
    for (ObjectSmartPointer<HintFish>& fish : swimming)
        fish->Update(dt);
    // Done after the loop, so that a fish finishing in this frame goes in the same frame. A
    // seahorse added during the loop is in the list but not in the copy, and gets its first update
    // in the next frame.
    _fishes.remove_if(
        [](const ObjectSmartPointer<HintFish>& fish) { return fish->GetSwimState() == HintFish::SWIM_OUT_DONE; });
}

void FishContainerControl::ReceiveMessage(const std::string& message)
{
    // A matching head is cut from this copy, while the untouched message serves the whole-text
    // comparisons and the report at the end.
    std::string rest = message;
    if (message == FishContainerReceiver::INIT_SEAHORSES)
        InitSeahorses();
    else if (String::IsHeadCut(rest, FishContainerReceiver::SHOW_HINT_AT))
        ShowHint(rest);
    else if (String::IsHeadCut(rest, CREATE_SEAHORSE_QUOTE.c_str()))
        CreateSeahorse(rest);
    else if (String::IsHeadCut(rest, SET_SEAHORSE_QUOTE.c_str()))
        SetSeahorse(rest);
    else if (message == FishContainerReceiver::INCREASE_ACTIVE_HINTS)
        IncreaseActiveHints();
    else
        // Reported by the base, naming the receiver and the text.
        MessageReceiver::ReceiveMessage(message);
}

// Starts the level's seahorses afresh from the stored count, so hints already spent stay spent.
// The starting number is stored only when no count exists yet.
void FishContainerControl::InitSeahorses()
{
    _nActiveHints = 0;
    _fishes.clear();
    if (!PermanentStorage::IsLocalNameDefined(HINTS))
        PermanentStorage::SetLocalInt(HINTS, GameplayConst::GetInt("StartHints"));
    int n = PermanentStorage::GetLocalInt(HINTS);
    for (int i = 0; i < n; ++i) {
        ObjectSmartPointer<HintFish> fish(new HintFish(HintFish::TEMPLATE_NAME, ""));
        fish->IdleAtTank();
        _fishes.push_back(fish);
        // Counted directly and not through SetActiveHints, which would write each partial count to
        // the storage.
        _nActiveHints += 1;
    }
    MessageServer::SendMessage(FieldScreenReceivers::POST_HINT_BUTTON, n > 0 ? "Enable" : "Disable");
}

void FishContainerControl::ShowHint(const std::string& rest)
{
    if (_fishes.empty() || _nActiveHints <= 0)
        return;
    std::size_t colon = rest.find(':');
    std::size_t space = rest.find(' ');
    // At least one character must stand between colon and space. In "120:45 on item lamp" they are
    // at 3 and 6, so x is 120, y is the two characters from 4 on, and the item is what follows "on
    // item ".
    bool spaced = colon != std::string::npos && space != std::string::npos && space > colon + 1;
    ASSERT_TEXT(spaced, "spacePos - colonPos - 1 > 0 in the message \"show hint at " + rest + "\"");
    if (!spaced)
        return;
    int x = ReadInt(rest.substr(0, colon));
    int y = ReadInt(rest.substr(colon + 1, space - colon - 1));
    std::string item = rest.substr(space + 1);
    bool onItem = String::IsHeadCut(item, FishContainerReceiver::ON_ITEM);
    ASSERT_TEXT(onItem, "String::IsHeadCut(message, \"on item \") in the message \"show hint at " + rest + "\"");
    if (!onItem)
        return;
    ObjectSmartPointer<HintFish> hintFish;
    // Fish already on their way to a hint are still in the list, so the first idle one is looked
    // for and not simply the front one.
    for (ObjectSmartPointer<HintFish>& fish : _fishes)
        if (fish->IsIdle()) {
            hintFish = fish;
            break;
        }
    ASSERT(hintFish != NULL);
    if (hintFish == NULL)
        return;
    hintFish->ShowHintAt(x, y, item);
    // Spent as soon as the fish sets out, so the storage already holds the lower count while it
    // swims.
    SetActiveHints(_nActiveHints - 1);
    ASSERT(_nActiveHints >= 0);
    if (_nActiveHints == 0)
        MessageServer::SendMessage(FieldScreenReceivers::POST_HINT_BUTTON, "Disable");
}

// The checks build on each other: once one fails, the later ones are skipped and their assertions
// hold, so one bad message gives one report, about the first thing wrong. The hint count is not
// raised here; IncreaseActiveHints does that on a message of its own.
void FishContainerControl::CreateSeahorse(const std::string& rest)
{
    std::string text = rest;
    std::string name;
    bool quoted = CutQuotedName(text, name);
    ASSERT_TEXT(quoted, "the seahorse's name is not closed by a double quote in \"Create seahorse \\\"" + rest + "\"");
    bool at = quoted && String::IsHeadCut(text, FishContainerReceiver::AT);
    ASSERT_TEXT(!quoted || at, "String::IsHeadCut(message, \" at \") in \"Create seahorse \\\"" + rest + "\"");
    int x = 0;
    int y = 0;
    bool point = at && ReadPoint(text, x, y);
    ASSERT_TEXT(!at || point, "colonPos != std::string::npos in \"Create seahorse \\\"" + rest + "\"");
    if (!point)
        return;
    ObjectSmartPointer<HintFish> fish(new HintFish(HintFish::TEMPLATE_NAME, name));
    fish->StartSwimIn(x, y);
    _fishes.push_back(fish);
    // Sent once the fish is in the list, so that an answer setting its angle or scale can find it
    // by name.
    GameFieldReceiver::Send(GameFieldReceiver::SEAHORSE_CREATED);
}

void FishContainerControl::SetSeahorse(const std::string& rest)
{
    std::string text = rest;
    std::string name;
    bool quoted = CutQuotedName(text, name);
    ASSERT_TEXT(quoted, "the seahorse's name is not closed by a double quote in \"Set seahorse \\\"" + rest + "\"");
    if (!quoted)
        return;
    ObjectSmartPointer<HintFish> fish = FindFishByName(name);
    ASSERT_TEXT(fish != NULL, "false: no seahorse \"" + name + "\" for \"Set seahorse \\\"" + rest + "\"");
    if (fish == NULL)
        return;
    float value = 0;
    // Of the stored float form only the decimal part before the slash is read.
    if (String::IsHeadCut(text, FishContainerReceiver::ADDITIONAL_ANGLE) && Float::Scan(text, value))
        fish->SetAdditionalAngle(value);
    else if (String::IsHeadCut(text, FishContainerReceiver::ADDITIONAL_SCALE) && Float::Scan(text, value))
        fish->SetAdditionalScale(value);
    else
        ASSERT_TEXT(false, "false: \"Set seahorse \\\"" + rest + "\" sets neither the additional angle nor the scale");
}

void FishContainerControl::IncreaseActiveHints()
{
    // Tested before the count goes up, so the button is enabled just on the step from 0 to 1.
    if (_nActiveHints == 0)
        MessageServer::SendMessage(FieldScreenReceivers::POST_HINT_BUTTON, "Enable");
    SetActiveHints(_nActiveHints + 1);
}

// Changes the count and its stored copy together, because InitSeahorses reads the stored one to
// decide how many seahorses to put out.
void FishContainerControl::SetActiveHints(int count)
{
    _nActiveHints = count;
    PermanentStorage::SetLocalInt(HINTS, _nActiveHints);
}

// Names are not checked for being unique, so of several with the same name the one added first is
// returned; the result is null when there is none.
ObjectSmartPointer<HintFish> FishContainerControl::FindFishByName(const std::string& name) const
{
    for (const ObjectSmartPointer<HintFish>& fish : _fishes)
        if (fish->GetName() == name)
            return fish;
    return ObjectSmartPointer<HintFish>();
}
