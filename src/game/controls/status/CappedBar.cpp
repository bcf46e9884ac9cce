/*
 * Splits a bar into up to three textured rectangles and draws them at a point. GetPieces does the
 * layout relative to the bar's origin and draws nothing itself; Draw shifts each piece and looks
 * up its picture. Pictures may be unset: they take no width and are skipped when drawing.
 */
#include "game/controls/status/CappedBar.h"

#include "game/media/textures/Texture.h"

#include <cmath>

namespace {

// The part's share of the whole; nothing of a picture without width.
float Share(int part, int whole) { return whole > 0 ? float(part) / float(whole) : 0.0f; }

int Width(const UsingPointer<Texture>& picture) { return picture == NULL ? 0 : picture->GetRect().width; }
int Height(const UsingPointer<Texture>& picture) { return picture == NULL ? 0 : picture->GetRect().height; }

} // namespace

void CappedBar::SetPictures(UsingPointer<Texture> start, UsingPointer<Texture> body, UsingPointer<Texture> end)
{
    _start = start;
    _body = body;
    _end = end;
}

int CappedBar::GetNaturalLength() const { return Width(_start) + Width(_body) + Width(_end); }

std::vector<CappedBar::Piece> CappedBar::GetPieces(int length) const
{
    int ws = Width(_start), we = Width(_end);
    std::vector<Piece> pieces;
    if (length >= ws + we) {
        pieces.push_back(Piece{START, Rect(0, 0, ws, Height(_start)), TextureWindow::Whole()});
        pieces.push_back(Piece{BODY, Rect(ws, 0, length - ws - we, Height(_body)), TextureWindow::Whole()});
        pieces.push_back(Piece{END, Rect(length - we, 0, we, Height(_end)), TextureWindow::Whole()});
        return pieces;
    }
    if (length < 1)
        return pieces;
    // The sum of the cap widths exceeds length here, and length is at least 1, so the divisor is
    // positive. Caps of 10 and 30 in a length of 20 get 5 and 15. The start cap shows its left
    // half and the end cap its right half, so the outer edges stay whole.
    int left = int(std::lround(double(ws) * length / (ws + we)));
    // Taken as the remainder, so rounding leaves no gap or overlap.
    int right = length - left;
    pieces.push_back(Piece{START, Rect(0, 0, left, Height(_start)), TextureWindow{0.0f, Share(left, ws), 0.0f, 1.0f}});
    pieces.push_back(
        Piece{END, Rect(left, 0, right, Height(_end)), TextureWindow{1.0f - Share(right, we), 1.0f, 0.0f, 1.0f}});
    return pieces;
}

void CappedBar::Draw(Point at, int length) const
{
    for (const Piece& piece : GetPieces(length)) {
        ObjectWeakPointer<Texture> texture = GetPicture(piece.picture);
        if (texture != NULL)
            texture->DrawPart(Rect(at.x + piece.rect.x, at.y + piece.rect.y, piece.rect.width, piece.rect.height),
                              piece.window);
    }
}

ObjectWeakPointer<Texture> CappedBar::GetPicture(Picture picture) const
{
    switch (picture) {
    case START: return _start.GetPointer();
    case BODY: return _body.GetPointer();
    case END: return _end.GetPointer();
    }
    return ObjectWeakPointer<Texture>();
}
