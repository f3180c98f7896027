#include "game/progression/progress_keys.h"
