/*
 * Forwards two ad requests by method name, through ToHub or SendMessage.
 */
#include "framework/hub/plugin_manager.h"
void ShowInterstialAd() { ToHub("ShowInterstialAd"); }
void Freecoins() { engine::GameObject::Find("PluginManager")->SendMessage("ShowRewardedVideoAd", 4); }
