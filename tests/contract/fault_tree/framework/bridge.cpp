// Adds 1000 to the stored TotalMoney, then calls AddCoins1 on LevelComplete.
void Grant() {
    engine::PlayerPrefs::SetInt("TotalMoney", engine::PlayerPrefs::GetInt("TotalMoney") + 1000);
    CallOp(FindLive("LevelComplete"), "AddCoins1");
}
