#pragma once
// The remote configuration records as the hub reads them.
#include "framework/services/server_config.h"
