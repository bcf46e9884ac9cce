#pragma once
#include <string>

namespace launcher {

// What the launcher carries inside its file, made at build time.
enum class LauncherResource {
    Package,        // the self-extracting module with the program and its data
    PackageFiles,   // the list of the files the package holds (PackageFiles)
    UiTexts,        // the UI text table
    Configuration,  // def_settings.txt
    PreviewPicture, // drawn into the host's preview window
    DialogPicture,  // beside the settings
    AboutPicture,
    LoaderPicture, // loader.jpg, written into the data folder at every run
};

std::string GetResource(LauncherResource resource);

} // namespace launcher
