// stand-in until the dialogue steps land
#include "game/movies/BendSpeechPanelMesh.h"

#include "game/media/TextureMesh.h"

namespace {

constexpr int COLUMNS = 1;
constexpr int ROWS = 6;
constexpr int TOP = ROWS;
constexpr int BELOW_TOP = ROWS - 1;

} // namespace

void BendSpeechPanelMesh(TextureMesh& mesh, const std::string& pers, int height)
{
    const FPoint lift(0.0f, static_cast<float>(height));
    if (pers == "brask") {
        for (int i = 0; i <= COLUMNS; ++i)
            for (int j = 0; j <= ROWS; ++j)
                mesh.GetPoint(i, j) = mesh.GetGridPoint(COLUMNS - i, j);
        mesh.GetPoint(0, TOP) = mesh.GetGridPoint(1, 0) + lift;
        mesh.GetPoint(1, TOP) = mesh.GetGridPoint(0, 0) + lift;
    } else if (pers == "velni") {
        mesh.ResetVertices();
        mesh.GetPoint(0, TOP) = mesh.GetGridPoint(0, 0) + lift;
        mesh.GetPoint(1, TOP) = mesh.GetGridPoint(1, 0) + lift;
    }
    // The top strip keeps its natural height (in whole pixels) under the lifted edge.
    const FPoint strip(0.0f, static_cast<float>(mesh.GetTexture()->GetRect().height / ROWS));
    for (int i = 0; i <= COLUMNS; ++i)
        mesh.GetPoint(i, BELOW_TOP) = mesh.GetPoint(i, TOP) - strip;
}
