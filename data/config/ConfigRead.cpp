#include "data/config/ConfigRead.h"
