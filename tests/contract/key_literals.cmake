# Fails when a shared store key is spelled out anywhere but its one home, contract/store_keys.h,
# or when the coin balance is written anywhere but by its one writer, contract/wallet.cpp. Code
# names the key through the constant (contract::keys::TotalMoney), so the string has one place
# to review. Scanned: the C++ sources and headers of engine/, contract/, game/, framework/,
# content/, app/, tools/, bench/ and fuzz/. Tests and scenario files are not scanned: a scenario
# document names stored keys as the store does ({"store": {"TotalMoney": 100}}), that is its
# format; test code that reads or writes the store directly uses the constant all the same.
#
#   cmake -DROOT=<checkout> -P key_literals.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the checkout) is not set")
endif()
set(home "contract/store_keys.h")
set(keys "TotalMoney")
set(writer "contract/wallet.cpp")
# A store write (SetInt, SetString, DeleteKey, ...) whose key names the balance.
set(balance_write "(Set[A-Za-z]*|DeleteKey)\\([^,;)]*TotalMoney")
set(found "")
foreach(dir engine contract game framework content app tools bench fuzz)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp)
  foreach(f ${files})
    if(f STREQUAL home)
      continue()
    endif()
    file(READ ${ROOT}/${f} text)
    foreach(key ${keys})
      string(FIND "${text}" "\"${key}\"" at)
      if(NOT at EQUAL -1)
        list(APPEND found "${f}: \"${key}\"")
      endif()
    endforeach()
    if(NOT f STREQUAL writer)
      string(REGEX MATCHALL "${balance_write}" writes "${text}")
      foreach(w ${writes})
        list(APPEND found "${f}: ${w} writes the balance (only contract::Wallet may)")
      endforeach()
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "store key spelled outside ${home} (use the constant from there), or the balance written outside ${writer}:\n  ${lines}")
endif()
file(READ ${ROOT}/${home} text)
foreach(key ${keys})
  string(FIND "${text}" "\"${key}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${home} no longer holds \"${key}\"")
  endif()
endforeach()
message(STATUS "store keys: each spelled once, in ${home}")
