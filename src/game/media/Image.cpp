/*
 * Deletes the pixels only when the Image owns them, and nulls the pointer so that a second call
 * deletes nothing.
 */
#include "game/media/Image.h"

void Image::FreeData()
{
    if (!ownsData)
        return;
    delete[] data;
    data = nullptr;
}
