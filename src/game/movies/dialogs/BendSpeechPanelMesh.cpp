/*
 * Lays out the points of a speech panel row by row, with y growing upwards. For the two known
 * speakers the grid is reset from the picture first, so a panel can be shaped again for another
 * height; the top row is then raised.
 */
#include "game/movies/dialogs/BendSpeechPanelMesh.h"

#include "game/media/render/TextureMesh.h"
#include "game/movies/dialogs/PersDialogMessage.h"

namespace {

const int PANEL_ROWS = 6;
const int TOP_ROW = 6;
const int STRETCHED_ROW = 5;

} // namespace

void BendSpeechPanelMesh(TextureMesh& mesh, const std::string& pers, int height)
{
    Rect picture = mesh.GetTexture()->GetRect();
    auto grid = [&](int i, int j) { return FPoint(float(i * picture.width), float(j * picture.height) / PANEL_ROWS); };
    bool mirrored = pers == PersDialogMessage::LEFT_SPEAKER;
    if (mirrored || pers == PersDialogMessage::RIGHT_SPEAKER) {
        for (int i = 0; i <= 1; ++i)
            for (int j = 0; j <= TOP_ROW; ++j)
                mesh.GetPoint(i, j) = grid(mirrored ? 1 - i : i, j);
        FPoint lift(0.0f, float(height));
        mesh.GetPoint(0, TOP_ROW) = grid(mirrored ? 1 : 0, 0) + lift;
        mesh.GetPoint(1, TOP_ROW) = grid(mirrored ? 0 : 1, 0) + lift;
    }
    // The top strip keeps the picture's own height in whole pixels.
    FPoint strip(0.0f, float(picture.height / PANEL_ROWS));
    // Taken from the final top row, so this must come last. With a picture 120 high and a panel of
    // 200, row 4 stays at 80 and row 5 goes to 180.
    mesh.GetPoint(0, STRETCHED_ROW) = mesh.GetPoint(0, TOP_ROW) - strip;
    mesh.GetPoint(1, STRETCHED_ROW) = mesh.GetPoint(1, TOP_ROW) - strip;
}
