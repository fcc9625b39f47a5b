#include "media/MediaModules.h"
