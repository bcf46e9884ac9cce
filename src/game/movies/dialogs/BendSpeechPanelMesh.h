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
void BendSpeechPanelMesh(TextureMesh& mesh, const std::string& pers, int height);
