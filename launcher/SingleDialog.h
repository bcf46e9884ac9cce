#pragma once
#include <string>

namespace launcher {

// One settings dialog at a time for a user: two would each save what they
// show, and the one ended last would undo the other's change. The first holds
// an exclusive lock on a file in the settings folder, with its window's id
// written in it; a later start finds the lock held and reads which window to
// bring to the front. The lock is flock's, so it goes with the process however
// that ends, and an id left in the file by an ended dialog is never read.
class SingleDialog {
public:
    // Takes the lock if it is free; never waits.
    explicit SingleDialog(const std::string& lockFile);
    ~SingleDialog();
    SingleDialog(const SingleDialog&) = delete;
    SingleDialog& operator=(const SingleDialog&) = delete;

    // False while another dialog holds the lock. Where there can be no lock
    // (no settings folder, a file system without locks), a dialog is shown.
    bool IsOnly() const { return !_heldElsewhere; }
    // The window of the dialog that holds the lock, as it wrote it; 0 when it
    // has written none yet.
    unsigned long OtherWindow() const { return _otherWindow; }
    // Writes the window of the dialog this one holds the lock for.
    void SetWindow(unsigned long window);

private:
    int _fd = -1;
    bool _heldElsewhere = false;
    unsigned long _otherWindow = 0;
};

} // namespace launcher
