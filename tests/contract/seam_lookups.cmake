# Fails when the coin or ad path crosses between game/ and framework/ by a name the compiler
# cannot check again. Both sides call the typed seams in contract/ (the wallet, the ad service)
# instead:
#   - framework/ finds no game component by its class name (FindLive("LevelComplete"), ...) and
#     names none of the game's coin members ("AddCoins1", "MoneyAvailText");
#   - game/ asks the hub for no ad by operation name (SendMessage("ShowRewardedVideoAd"), ...).
# The game's class names are read from its RR_COMPONENT declarations, so a new screen is covered
# without touching this file.
#
#   cmake -DROOT=<checkout> -P seam_lookups.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the checkout) is not set")
endif()

function(sources out dir)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The game's component classes.
sources(game_files game)
set(game_classes "")
foreach(f ${game_files})
  file(STRINGS ${ROOT}/${f} decls REGEX "RR_COMPONENT\\([A-Za-z_0-9]+")
  foreach(d ${decls})
    string(REGEX MATCH "RR_COMPONENT\\(([A-Za-z_0-9]+)" _ "${d}")
    list(APPEND game_classes ${CMAKE_MATCH_1})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES game_classes)

set(found "")

if(game_classes)
  list(JOIN game_classes "|" class_alt)
  set(find_game "(FindLive|FindObjectOfType|GetComponent|FindObjectsOfType)\\(\"(${class_alt})\"")
else()
  set(find_game "")
endif()
set(game_coin_members "\"(AddCoins1|MoneyAvailText)\"")
sources(framework_files framework)
foreach(f ${framework_files})
  file(READ ${ROOT}/${f} text)
  if(find_game)
    string(REGEX MATCHALL "${find_game}" hits "${text}")
    foreach(h ${hits})
      list(APPEND found "${f}: ${h} finds a game component by name")
    endforeach()
  endif()
  string(REGEX MATCHALL "${game_coin_members}" hits "${text}")
  foreach(h ${hits})
    list(APPEND found "${f}: ${h} names a member of a game component")
  endforeach()
endforeach()

set(hub_ad_by_name "(SendMessage|BroadcastMessage|ToHub|CallHub|CallOp)\\(\"([A-Za-z]*(Interstit|Interstial|Rewarded|RewardVideo)[A-Za-z]*)\"")
foreach(f ${game_files})
  file(READ ${ROOT}/${f} text)
  string(REGEX MATCHALL "${hub_ad_by_name}" hits "${text}")
  foreach(h ${hits})
    list(APPEND found "${f}: ${h} asks the hub for an ad by name (use contract::AdService)")
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "lookup by name across game and framework on the coin or ad path:\n  ${text}")
endif()
list(LENGTH game_classes count)
message(STATUS "coin and ad paths: no lookup by name (${count} game classes checked)")
