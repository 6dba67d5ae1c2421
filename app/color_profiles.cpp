// Colour-profile discovery. Not built yet.
#include "app/app_context.h"

void AppContext::initColorProfiles()
{
}
