#pragma once
// Android package ids as the store accepts them: dot-separated segments of letters, digits and
// underscores, each starting with a letter, at least two segments ("com.whatsapp").
#include <string_view>

namespace framework {

bool IsValidPackageId(std::string_view id);

}  // namespace framework
