#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// Runs the players dialog of the main menu through messages only: fills the
// players list box from the store, slides the list panel and the name panel in
// and out through their movers, creates, renames, deletes and selects players,
// moves the menu music to the chosen player's tank and, when the dialog
// closes, tells whoever opened it. It draws nothing.
class PlayersDispatcherControl : public MouseTransparentControl, public MessageReceiver {
public:
    PlayersDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float) override {}
    void ReceiveMessage(const std::string& message) override;

private:
    // "clear", every player in name order, then the active one.
    void RefreshList();
    void CloseList();
    // A press of a button of the list panel, or of its keys.
    static bool IsListPress(const std::string& message);
    // A press of the name panel's OK or Cancel, or of its keys.
    static bool IsNamePress(const std::string& message);
    void OnDeletePressed();
    void OnDeleteConfirmed();
    void ReportFinish();
    // Slides the list out; its mover answers "Players list out" when it is gone.
    void MoveListOut();
    // Slides the name panel out behind an input glass; its mover answers
    // "Player name out".
    void CloseNamePanel();
    void OnNameEntered();
    // Another player has the name (kept without blanks at its ends), or one
    // that differs from it by such blanks alone.
    bool IsTaken(const std::string& name) const;
    void OnSelect();
    // The menu track of the active player's tank fades out, the action changes
    // the active player, and the track of the new one's tank fades in.
    template <class Action>
    void SwitchMenuMusic(Action changePlayer);
    std::string MenuTrack();
    std::string GetListActive() const;

    // The list panel is in (or on its way in) and takes its presses. From a
    // press of New or Rename, Select or Cancel it is not: a second press
    // meanwhile would cut the list's way short and open the name panel twice,
    // or report the dialog's end twice.
    bool _listShown = false;
    // The name panel is in (or on its way in) and takes its presses, until it
    // is closed or has made the new player.
    bool _namePanelShown = false;
    std::string _nameToEdit;
    // The player the delete question named, until it is answered.
    std::string _nameToDelete;
    std::string _reportFinishTo;
    std::string _finishMessage;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _currentTank;
};
