// stand-in until the dialogue steps land
#include "game/movies/BendSpeechPanelMesh.h"

#include "game/media/TextureMesh.h"

namespace {

const char* const LEFT_SPEAKER = "brask";
const char* const RIGHT_SPEAKER = "velni";
const int PANEL_ROWS = 6;
const int TOP_ROW = 6;
const int STRETCHED_ROW = 5;
constexpr int COLUMNS = 1;
constexpr int ROWS = 6;
constexpr int TOP = ROWS;
constexpr int BELOW_TOP = ROWS - 1;

} // namespace

void BendSpeechPanelMesh(TextureMesh& mesh, const std::string& pers, int height)
{
    Rect picture = mesh.GetTexture()->GetRect();
    auto grid = [&](int i, int j) { return FPoint(float(i * picture.width), float(j * picture.height) / PANEL_ROWS); };
    bool mirrored = pers == LEFT_SPEAKER;
    if (mirrored || pers == RIGHT_SPEAKER) {
        for (int i = 0; i <= 1; ++i)
            for (int j = 0; j <= TOP_ROW; ++j)
                mesh.GetPoint(i, j) = grid(mirrored ? 1 - i : i, j);
        FPoint lift(0.0f, float(height));
        mesh.GetPoint(0, TOP_ROW) = grid(mirrored ? 1 : 0, 0) + lift;
        mesh.GetPoint(1, TOP_ROW) = grid(mirrored ? 0 : 1, 0) + lift;
    }
    // The top strip keeps the picture's own height in whole pixels.
    FPoint strip(0.0f, float(picture.height / PANEL_ROWS));
    mesh.GetPoint(0, STRETCHED_ROW) = mesh.GetPoint(0, TOP_ROW) - strip;
    mesh.GetPoint(1, STRETCHED_ROW) = mesh.GetPoint(1, TOP_ROW) - strip;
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
    // The top strip keeps its natural height (in whole pixels) under the lifted edge.
    const FPoint strip(0.0f, static_cast<float>(mesh.GetTexture()->GetRect().height / ROWS));
    for (int i = 0; i <= COLUMNS; ++i)
        mesh.GetPoint(i, BELOW_TOP) = mesh.GetPoint(i, TOP) - strip;
}
