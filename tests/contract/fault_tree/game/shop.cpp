// Stores price itself as TotalMoney, without reading the previous value.
void Refund(int price) { engine::PlayerPrefs::SetInt(contract::keys::TotalMoney, price); }
