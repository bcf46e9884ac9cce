#pragma once
#include "platform/gtk/DialogLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Modal dialogs as the system's dialogs work: each control has an id through
// which the dialog's procedure reads and sets it. Over GTK 3, for the
// screensaver launcher; DialogLayout.h says how the controls are arranged.
namespace gtkui {

// Connects to the display once; false without one (the caller says so where
// its user looks). Every other call needs it to have succeeded.
bool InitializeDialogs();

class DialogBox {
public:
    enum class Event {
        Init,    // the controls exist; the procedure sets them up
        Command, // a button clicked, a box or radio button switched by the user, or Esc (id 2)
        Close,   // the window's close box
        Scroll,  // a trackbar moved, by any means
    };
    using Handler = std::function<void(DialogBox& dialog, Event event, int id)>;

    // Shows the dialog modally and returns the result given to End. The owner
    // is an X window (0: none) or another dialog. onShown runs once the
    // dialog is on screen (tests drive the dialog from there).
    static int Run(const DialogTemplate& dialogTemplate, unsigned long ownerWindow, DialogBox* ownerDialog,
                   const Handler& handler, const std::function<void(DialogBox&)>& onShown = {});

    void End(int result);

    // Changes made here never come back as events.
    void SetChecked(int id, bool checked);
    void SetEnabled(int id, bool enabled);
    void SetRange(int id, int lowest, int highest, int pageStep);
    void SetPosition(int id, int position);

    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;
    int GetPosition(int id) const;
    std::string GetText(int id) const;
    std::string Caption() const;

    // As the user would: clicks the control, moves a trackbar.
    void Click(int id);
    void MoveTrackbar(int id, int position);
    // As the user would, through the X server: the window manager's close box
    // (or Alt+F4) asks the window to close; a key is pressed in the window.
    // Each waits, a few seconds at most, until the dialog has had the event;
    // false when it did not come.
    bool PressCloseBox();
    bool PressKey(unsigned keyValue);
    // Whether the dialog has ended (its window is gone from the screen).
    bool HasEnded() const;

    // The dialog's X window, 0 where it has none.
    unsigned long WindowId() const;

    // What the user sees, for tests that check the layout. Areas are in
    // pixels of the dialog's window; all 0 for an id it does not hold.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Area ControlArea(int id) const;
    Area WindowArea() const;
    // The width the control needs to show its whole text.
    int NeededWidth(int id) const;
    std::vector<int> ControlIds() const;
    // Writes the window's picture as the X server shows it to a PNG file.
    bool SavePicture(const std::string& file) const;

    struct Impl;

private:
    explicit DialogBox(Impl* impl) : _impl(impl) {}
    Impl* _impl;
};

// The font dialogs opened from now on show (GTK's "gtk-font-name"), and
// whether controls animate their changes; for tests that look at the layout.
std::string GetDialogFont();
void SetDialogFont(const std::string& font);
void SetAnimations(bool on);

// Raises the X window of another process's dialog above the others and asks
// for the focus on it, as a second start of a dialog that is open already
// does; false when there is no such window.
bool BringToFront(unsigned long window);

// Writes the whole screen's picture as the X server shows it to a PNG file,
// for a look at a dialog with the boxes over it.
bool SaveScreenPicture(const std::string& file);

// Opens a web address in the user's browser; a failure is ignored.
void OpenWebAddress(const std::string& address);

} // namespace gtkui
