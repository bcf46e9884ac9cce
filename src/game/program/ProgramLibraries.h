#pragma once

// Enters the libraries built on top of the application frame into it: the GUI
// with its script names, and the control classes of the factory. Once, at the
// program's start, before the application is built.
void InstallProgramLibraries();
