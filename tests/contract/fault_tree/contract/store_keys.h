/* Gives the coin balance's preference key as a compile-time constant. */
inline constexpr const char* TotalMoney = "TotalMoney";
