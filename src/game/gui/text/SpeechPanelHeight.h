#pragma once

// What the speech panel of a dialogue step must hold: its wrapped text (font
// "tutorial") and description (font "tutorial_italic"), whether it shows two
// buttons, and how many transparent rectangles it leaves.
struct SpeechPanelContent {
    int textLines = 0;
    int descriptionLines = 0;
    bool twoButton = false;
    int transparentRects = 0;
};

// The panel heights in pixels: one spare text line, a text line's gap before
// a description, and room at the bottom for the buttons.
int GetTutorialPanelHeight(const SpeechPanelContent& content);
int GetDialogPanelHeight(const SpeechPanelContent& content);
