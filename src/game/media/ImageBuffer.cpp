/*
 * Keeps the pixels in static storage, 2048 x 1024 x 4 bytes, so callers share the array and never
 * free it.
 */
#include "game/media/ImageBuffer.h"

namespace {

unsigned char imageBufferData[ImageBuffer::SIZE];

} // namespace

unsigned char* ImageBuffer::Data() { return imageBufferData; }
