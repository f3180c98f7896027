#pragma once
// The default configuration records: the starting point of the server files and of the
// packaged copies. Product names, links and identifiers come from the settings
// "hub.defaults.*" (loopback links when unset).
#include "framework/services/server_config.h"

namespace framework {

BaseData DefaultBaseData();
CommonData DefaultCommonData();

}  // namespace framework
