/*
 * Picks at most one tip when the control is built and shows it in a panel after a pause. The
 * constructor asks IsTipWanted; PrepareTip then takes a special tip or the next of the general
 * list and cuts it into _lines. Update counts _pauseTimer down and calls ShowTip once as it passes
 * below 0, while a timer of 0 means there is nothing to show. ShowTip builds the panel as a
 * template and has it created through messages. Permanent storage remembers which tips are spent,
 * so the order of reading and writing its keys matters.
 */
#include "game/widgets/pulsing/ShowTipsControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Math.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/text/TextCuter.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "game/widgets/TutorialReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"
#include "game/widgets/ShowTipsReceivers.h"
#include "game/widgets/TipsStoreKeys.h"

namespace {

const char* const TIPS_TEMPLATE = "ShopTipsTemplate";
const char* const SCREEN_RECEIVER = ShowTipsReceivers::SCREEN_NAME;
const char* const PANEL_RECEIVER = ShowTipsReceivers::PANEL_NAME;
// PrepareTip cuts the lines with this font, while ShowTip takes the line height from the
// template's font, so the two have to agree for the text to fit.
const char* const TIP_FONT = "white_text_14";
const char* const SHOW_SAMPLE = "tip_show";
const char* const CURRENT_TIP = TipsStoreKeys::CURRENT_TIP;
const char* const SPAM_TIME = TipsStoreKeys::SPAM_TIME;

// Indicator tips come at least this many seconds of play apart.
const float INDICATOR_TIP_SPACING = 600.0f;
// An indicator calls for a tip when it is below this share of both others.
const float LAGGING_SHARE = 0.5f;
// Tips start after the tutorial's first levels.
const int FIRST_TIP_LEVEL = 2;
// Where the panel template places the text and how tall the panel is around it.
const int TEXT_X = 123;
// The margins are added to the height of the lines after the first: three lines of 20 make 40, so
// the text gets y 125, the panel height 163 and "[welcomeHeight]" 153.
const int TEXT_Y_MARGIN = 85;
const int HEIGHT_MARGIN = 123;
const int WELCOME_HEIGHT_MARGIN = 113;
// The first lightning asks for its tip at 1 and is spent at 2.
const int LIGHTNING_ASKED = 1;
const int LIGHTNING_SPENT = 2;

// Returns the root in a smart pointer, since the document's own pointer ends with this function.
ObjectSmartPointer<XmlElement> ReadTipsRoot(const std::string& file)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

bool IsLocalTrue(const std::string& name)
{
    // A missing key counts as false and is not read.
    return PermanentStorage::IsLocalNameDefined(name) && PermanentStorage::GetLocalBool(name);
}

bool IsLocalInt(const std::string& name, int value)
{
    return PermanentStorage::IsLocalNameDefined(name) && PermanentStorage::GetLocalInt(name) == value;
}

// The tip's lines as a "div" of "line"s, built as elements so that whatever
// the tip says stays text.
ObjectSmartPointer<XmlElement> MakeLinesDiv(const std::vector<std::string>& lines)
{
    ObjectSmartPointer<XmlElement> div(new XmlElement("div"));
    for (const std::string& line : lines) {
        ObjectSmartPointer<XmlElement> lineElement(new XmlElement("line"));
        lineElement->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(line)));
        div->AddChildNode(ObjectSmartPointer<XmlNode>(lineElement));
    }
    return div;
}

} // namespace

const char* const ShowTipsControl::TIP_TEXT_TEMPLATE = "ShopTipText";
const char* const ShowTipsControl::TIP_PANEL_TEMPLATE = "ShopTipPanel";

ShowTipsControl::ShowTipsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    _currentTip = PermanentStorage::GetLocalStringOrDef(CURRENT_TIP, "");
    _messagesFile = xe->GetFirstChildElement("messagesFile")->GetStringAttribute("name");
    ObjectWeakPointer<XmlElement> options = xe->GetFirstChildElement("options");
    _varShowTips = options->GetStringAttribute("varShowTips");
    _varShowNext = options->GetStringAttribute("varShowNext");
    if (IsTipWanted())
        PrepareTip(options);
    else
        _pauseTimer = 0;
    // Cleared whether or not a tip was chosen, and after IsTipWanted has read it: one request
    // serves one control.
    PermanentStorage::SetLocalBool(_varShowNext, false);
}

bool ShowTipsControl::IsTipWanted()
{
    // Missing keys lean different ways: tips are on unless switched off, but the request read last
    // must have been stored as true.
    if (!PermanentStorage::GetLocalBoolOrDef(_varShowTips, true))
        return false;
    if (IsLocalTrue(TutorialReceiver::IN_TUTORIAL_KEY))
        return false;
    // Level 2 still gets no tip; level 3 is the first that can.
    if (!PermanentStorage::IsLocalNameDefined(PlayerRecordKeys::LEVEL_NUMBER) ||
        PermanentStorage::GetLocalInt(PlayerRecordKeys::LEVEL_NUMBER) <= FIRST_TIP_LEVEL)
        return false;
    return PermanentStorage::GetLocalBoolOrDef(_varShowNext, false);
}

void ShowTipsControl::PrepareTip(ObjectWeakPointer<XmlElement> options)
{
    _pauseTimer = options->GetFloatAttribute("pauseBeforeShow");
    _visibleTime = options->GetFloatAttributeOrDef("visibleTime", 0.0f);
    _tipPosition = Point(options->GetIntAttribute("x"), options->GetIntAttribute("y"));
    _textWidth = options->GetIntAttribute("textWidth");

    // Choosing already marks a special tip as used in storage, so this must not be called just to
    // look.
    std::string special = ChooseSpecialTip();
    std::string text;
    if (!special.empty()) {
        // The root lives until the end of this statement, so the text is copied out within it.
        text = ReadTipsRoot(_messagesFile)->GetFirstChildElement("Special")->GetFirstChildElement(special)->GetText();
    } else if (!ChooseGeneralTip(text)) {
        // Both ways to get false leave the timer at 0, so ShowTip is not reached with _lines still
        // empty.
        return;
    }
    TextCuter::CutText(_textWidth, TIP_FONT, text, _lines);
    // An empty tip still makes one (empty) line, which the panel's height needs.
    if (_lines.empty())
        _lines.push_back("");
    if (!special.empty())
        PermanentStorage::SetLocalString(TipsStoreKeys::SPECIAL_TIPS, "none");
}

std::string ShowTipsControl::ChooseSpecialTip()
{
    float playTime = PermanentStorage::GetLocalFloatOrDef(PlayerRecordKeys::IN_GAME_TIME, 0.0f);
    // Without a stored time the current one stands in, so the difference is below 1 and the
    // progress tips are tried.
    int spam = PermanentStorage::GetLocalIntOrDef(SPAM_TIME, int(playTime));
    if (playTime - float(spam) > INDICATOR_TIP_SPACING) {
        // Stored even if no indicator turns out to lag. With 1300.5 seconds played and 650 stored,
        // the difference is 650.5: 1300 is written, and the progress tips are passed over this
        // time.
        PermanentStorage::SetLocalInt(SPAM_TIME, int(playTime));
        return ChooseIndicatorTip();
    }
    return ChooseProgressTip();
}

std::string ShowTipsControl::ChooseIndicatorTip()
{
    // Indicators are kept per tank, with the current tank's name as the front part of each key.
    std::string tank = PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK);
    float fish = PermanentStorage::GetLocalFloat(tank + PlayerRecordKeys::FISH_INDICATOR_SUFFIX);
    float beauty = PermanentStorage::GetLocalFloat(tank + PlayerRecordKeys::BEAUTY_INDICATOR_SUFFIX);
    float comfort = PermanentStorage::GetLocalFloat(tank + PlayerRecordKeys::COMFORT_INDICATOR_SUFFIX);
    // Both comparisons must hold: against 50 and 45, a value of 20 lags, but 24 does not, as it is
    // not below 22.5. Among values of 0 or more no two can lag at once, so the order of the tests
    // does not decide.
    auto lags = [](float value, float a, float b) { return value < a * LAGGING_SHARE && value < b * LAGGING_SHARE; };
    if (lags(fish, beauty, comfort))
        return "fish";
    if (lags(beauty, comfort, fish))
        return "beauty";
    if (lags(comfort, fish, beauty))
        return "comfort";
    return "";
}

// The first match wins, and the others keep their marks untouched for a later control. The
// returned names are looked up as elements under "Special" in the messages file, so both must be
// spelt alike. An empty result leads on to the general list.
std::string ShowTipsControl::ChooseProgressTip()
{
    std::string firstCup = PermanentStorage::GetLocalString(PlayerRecordKeys::CUP_1);
    // The key's presence is the mark, so even a stored false would count as shown.
    if (firstCup == "Bronze" && !PermanentStorage::IsLocalNameDefined(TipsStoreKeys::TIP_FIRST_CUP)) {
        PermanentStorage::SetLocalBool(TipsStoreKeys::TIP_FIRST_CUP, true);
        return "firstCup";
    }
    if (IsLocalInt(TipsStoreKeys::FIRST_LIGHTNING, LIGHTNING_ASKED)) {
        PermanentStorage::SetLocalInt(TipsStoreKeys::FIRST_LIGHTNING, LIGHTNING_SPENT);
        return "firstLigthning";
    }
    // Holds at exactly one lost level; at two the test fails, whether or not the tip was given.
    if (IsLocalInt(PlayerRecordKeys::LEVELS_LOST, 1) &&
        !PermanentStorage::IsLocalNameDefined(TipsStoreKeys::TIP_FIRST_LOSING)) {
        PermanentStorage::SetLocalBool(TipsStoreKeys::TIP_FIRST_LOSING, true);
        return "firstLosing";
    }
    if (firstCup == "Silver" && PermanentStorage::GetLocalString(PlayerRecordKeys::CUP_2) == "None" &&
        !PermanentStorage::IsLocalNameDefined(TipsStoreKeys::TIP_TWO_CUP)) {
        PermanentStorage::SetLocalBool(TipsStoreKeys::TIP_TWO_CUP, true);
        return "twoCup";
    }
    return "";
}

bool ShowTipsControl::ChooseGeneralTip(std::string& text)
{
    // Held for the whole function, because the pointers to the order and the tip are weak ones
    // into this tree.
    ObjectSmartPointer<XmlElement> root = ReadTipsRoot(_messagesFile);
    ObjectWeakPointer<XmlElement> order = root->GetFirstChildElement("Order");
    // The stored name marks the last general tip shown, and its next sibling follows. Renaming or
    // removing that element in the file would lose the player's place.
    ObjectWeakPointer<XmlElement> tip = _currentTip.empty()
                                            ? order->GetFirstChildElement()
                                            : order->GetFirstChildElement(_currentTip)->GetNextElement();
    // The list is used up: it does not start again.
    if (tip == NULL) {
        _pauseTimer = 0;
        return false;
    }
    // Without a pause nothing will be shown, so the list must not advance.
    if (_pauseTimer == 0)
        return false;
    // Just the member moves on here; ShowTip stores it. If the control goes before the timer runs
    // out, the same tip is still next in the list.
    _currentTip = tip->GetName();
    text = tip->GetText();
    return true;
}

void ShowTipsControl::ReceiveMessage(const std::string& message)
{
    // Holds the countdown with its remaining time, and "Continue" takes it up from there.
    if (message == "Pause")
        _isPaused = true;
    else if (message == "Continue")
        _isPaused = false;
    else
        MessageReceiver::ReceiveMessage(message);
}

void ShowTipsControl::Update(float dt)
{
    // After a showing the timer is negative, so this test also prevents a second one.
    if (_isPaused || !(_pauseTimer > 0))
        return;
    _pauseTimer -= dt;
    // A timer that lands on 0 exactly never shows.
    if (_pauseTimer < 0)
        ShowTip();
}

void ShowTipsControl::ShowTip()
{
    ObjectSmartPointer<XmlElement> panel = TemplateLib::TryGetTemplate(TIPS_TEMPLATE, true);
    std::string font = panel->GetFirstChildElement("children")
                           ->GetFirstChildElement("StaticTextControl")
                           ->GetFirstChildElement("div")
                           ->GetStringAttribute("fontName");
    // The height below counts the steps from the first line to the last, so a single line gives 0.
    // With no lines, size() - 1 would wrap round to a huge number.
    ASSERT(!_lines.empty());
    int h = Math::round(float(GetRenderDevice().GetFontHeight(font)) * float(_lines.size() - 1));

    // The div added to the panel below refers to the lines by this name, so it must stay
    // registered until the instance is made.
    TemplateLib::RegisterTemplate(TIP_TEXT_TEMPLATE, MakeLinesDiv(_lines));
    ObjectSmartPointer<XmlElement> changes(new XmlElement("changes"));
    changes->SetIntAttribute("textX", TEXT_X);
    changes->SetIntAttribute("textY", h + TEXT_Y_MARGIN);
    ObjectSmartPointer<XmlElement> define(new XmlElement("defineElement"));
    define->SetAttribute("template", "_text_");
    ObjectSmartPointer<XmlElement> div(new XmlElement("div"));
    div->SetAttribute("resourceName", TIP_TEXT_TEMPLATE);
    define->AddChildNode(ObjectSmartPointer<XmlNode>(div));
    changes->AddChildNode(ObjectSmartPointer<XmlNode>(define));
    TemplateLib::ApplyChanges(panel, changes);
    TemplateLib::RegisterTemplate(TIP_PANEL_TEMPLATE, panel);

    // The holder is told the template and the values of its placeholders first, and asked for the
    // instance last, as that is built from them.
    MessageServer::SendMessage(SCREEN_RECEIVER, InstanceHolderReceiver::Template(TIP_PANEL_TEMPLATE));
    MessageServer::SendMessage(SCREEN_RECEIVER,
                               InstanceHolderReceiver::DefineText("[height]", std::to_string(h + HEIGHT_MARGIN)));
    MessageServer::SendMessage(SCREEN_RECEIVER, InstanceHolderReceiver::DefineText(
                                                    "[welcomeHeight]", std::to_string(h + WELCOME_HEIGHT_MARGIN)));
    MessageServer::SendMessage(SCREEN_RECEIVER,
                               InstanceHolderReceiver::DefineText("[x]", std::to_string(_tipPosition.x)));
    MessageServer::SendMessage(SCREEN_RECEIVER,
                               InstanceHolderReceiver::DefineText("[y]", std::to_string(_tipPosition.y)));
    MessageServer::SendMessage(
        SCREEN_RECEIVER, InstanceHolderReceiver::DefineText("[visibleTime]", Float::ToStoredString(_visibleTime)));
    MessageServer::SendMessage(SCREEN_RECEIVER, InstanceHolderReceiver::DefineText("[parent]", SCREEN_RECEIVER));
    MessageServer::SendMessage(SCREEN_RECEIVER, InstanceHolderReceiver::CREATE_TOP_INSTANCE);

    // The panel has to exist to receive this, so it follows the creation.
    MessageServer::SendMessage(PANEL_RECEIVER, "show");
    Sound::GetSoundSystem().PlaySample(SHOW_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);

    // The two names serve just this one creation, which has to be finished by now. Taking them
    // back leaves them free for the next tip.
    TemplateLib::UnregisterTemplate(TIP_PANEL_TEMPLATE);
    TemplateLib::UnregisterTemplate(TIP_TEXT_TEMPLATE);
    // Stored last, once the tip is on its way. A special tip leaves _currentTip as it was, so the
    // general list keeps its place.
    PermanentStorage::SetLocalString(CURRENT_TIP, _currentTip);
}
