/*
 * The call returns at once; the cast only marks the parameter as deliberately unused, which avoids
 * a compiler warning.
 */
#include "widgets/apng_gif_conversion.h"

void ConvertApngToGifDialog(const QString& path)
{
    (void)path;
}
