#pragma once
#include "platform/win32/messagebox/MessageBox.h"

#include <string>

// Every box of the program is owned by the main window and counted, so that the
// window procedure leaves input and drawing alone while one is open.
win32::WindowHandle& messageBoxOwner();
int& messageBoxNesting();
void SetMessageBoxOwner(win32::WindowHandle owner);

// Until the program's entry calls this, a failure is said on standard error
// and ends the program without a box: the globals are made before main in
// every process of the program image, a box's own too, so a box asked for
// by a global that fails could start the next one without end.
void AllowFailureBoxes();

// The window argument is ignored: the owner is always messageBoxOwner().
int ShowMessageBox(win32::WindowHandle window, const std::string& text, const std::string& caption, unsigned type);
