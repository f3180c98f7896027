#pragma once
// A banner across the top of every screen while progress is not being saved (the store could
// not be opened or written), so the player knows before playing rather than after.

namespace app {

// Shows the store's notice, if it has one, on a canvas that survives scene loads.
void ShowStoreNotice();

}  // namespace app
