#pragma once
#include <string>

class TextureMesh;

// Shapes a speech panel of one column and six rows for its speaker: "brask"
// (the character on the left) gets the picture mirrored so that its tail
// points left, "velni" keeps it as drawn; for both the top row goes up to
// height pixels. The lower four sixths and the top sixth of the picture keep
// their natural size and the fifth strip stretches, so the panel's rim and
// tail never look squeezed. Another speaker keeps the rows below the top as
// they are. The undeformed grid comes from the size of the mesh's picture.
// stand-in until the dialogue steps land
// Bends a speech panel's mesh (one column, six rows over the whole panel
// picture) for its speaker and stretches it to the panel height: "brask", on
// the left, gets the picture mirrored so that its tail points to him; "velni"
// keeps it as drawn; any other speaker keeps the top row where it is. The top
// row is lifted to height and the row below it follows one sixth of the
// picture lower, so only the fifth strip from the bottom stretches.
void BendSpeechPanelMesh(TextureMesh& mesh, const std::string& pers, int height);
