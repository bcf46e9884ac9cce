#pragma once

// Enters every part built above the application frame: the GUI and control
// libraries with their script bindings, and the factory links of the widgets,
// movies, tank and progression. The program's entry and the tests that start
// the program both call it, so that they build the same screens. Once, before
// the application is built.
void InstallProgramParts();
