# Runs the store-key check on small trees: each case adds one line to a file
# of an otherwise clean tree and says what the check must report ("passes"
# when it must pass). "@" stands for ";", which would split the list.
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/PlantedCases.cmake)
set(tree ${WORK_DIR}/store-keys)

function(write_clean_tree root)
  # The clean part: two key headers and a file that uses one of them.
  file(WRITE ${root}/src/game/field/FieldKeys.h
       "#pragma once\nnamespace FieldKeys {\ninline constexpr char MONEY[] = \"Money\";\n}\n")
  file(WRITE ${root}/src/game/shop/ShopKeys.h
       "#pragma once\n#include <string>\nnamespace ShopKeys {\ninline constexpr char MONEY_SPENT[] = \"Money spent\";\n"
       "inline std::string Shown(const std::string& id) { return \"is show \" + id; }\n}\n")
  file(WRITE ${root}/src/game/shop/Shop.cpp "#include \"game/shop/ShopKeys.h\"\n")
  # The store itself hands the names it is given on.
  file(WRITE ${root}/src/game/storage/store/PermanentStorage.cpp "void PermanentStorage::Load() {}\n")
endfunction()

set(cases
    "src/game/shop/Shop.cpp|int money = PermanentStorage::GetLocalInt(ShopKeys::MONEY)@" passes
    "src/game/shop/Shop.cpp|PermanentStorage::SetLocalBool(ShopKeys::Shown(id), true)@" passes
    "src/game/shop/Shop.cpp|PermanentStorage::PrepareFile(\"StorageDefault.xml\")@" passes
    "src/game/shop/Shop.cpp|const char* const KEY = ShopKeys::MONEY@ int m = PermanentStorage::GetLocalInt(KEY)@" passes
    "src/game/shop/Shop.cpp|std::string n = \"x\"@ PermanentStorage::GetLocalInt(n)@" passes
    "src/game/shop/Shop.cpp|// keeps \"Money\" through PermanentStorage::GetLocalInt(\"Money\")" passes
    "src/game/storage/store/PermanentStorage.cpp|int m = PermanentStorage::GetLocalInt(\"Money\")@" passes
    "src/game/shop/Shop.cpp|int cost = PermanentStorage::GetLocalIntOrDef(xe->GetStringAttribute(\"variable\"), 0)@" passes
    "src/game/shop/Shop.cpp|std::string cup = PermanentStorage::GetLocalStringOrDef(ShopKeys::Shown(id), \"None\")@" passes
    "src/game/shop/Shop.cpp|ASSERT_TEXT(ok, \"PermanentStorage::IsLocalNameDefined(\\\"\" + name + \"\\\")\")@" passes
    "src/game/shop/Shop.cpp|int money = PermanentStorage::GetLocalInt(\"Money\")@"
    "src/game/shop/Shop.cpp: \"Money\" (a store key written as a text: give it a key header)"
    "src/game/shop/Shop.cpp|PermanentStorage::SetLocalBool(\n    \"is show \" + id, true)@"
    "src/game/shop/Shop.cpp: \"is show \" (a store key written as a text"
    "src/game/shop/Shop.cpp|auto v = new PermanentVariableOrDef<Local, float>(\"temp:Clock\", 0.0f)@"
    "src/game/shop/Shop.cpp: \"temp:Clock\" (a store key written as a text"
    "src/game/shop/Shop.cpp|const char* const TIPS = \"Tips\"@ bool t = PermanentStorage::IsLocalNameDefined(TIPS)@"
    "src/game/shop/Shop.cpp: TIPS = \"Tips\" (a store key held by this file: give it a key header)"
    "src/game/shop/Shop.cpp|PermanentStorage::SetLocalBool(id + \" tank unlocked\", true)@"
    "src/game/shop/Shop.cpp: id + \" tank unlocked\" (a store key built from a text: build it in its key header)"
    "src/game/shop/Shop.cpp|auto cup = new PermanentVariableOrDef<Local, std::string>(std::to_string(tank) + \" Cup\", \"None\")@"
    "src/game/shop/Shop.cpp: std::to_string(tank) + \" Cup\" (a store key built from a text"
    "src/game/shop/Shop.cpp|int Read(const std::string& name) { return PermanentStorage::GetLocalInt(name)@ }\nint cost = Read(tank + \" Cost\")@"
    "src/game/shop/Shop.cpp: tank + \" Cost\" (a store key built from a text"
    "src/game/shop/ShopKeys.h|inline constexpr char CASH[] = \"Money\"@"
    "src/game/shop/ShopKeys.h: \"Money\" is declared in src/game/field/FieldKeys.h too")
cz_run_planted_cases("store key check" ${tree} ${CMAKE_CURRENT_LIST_DIR}/StoreKeys.cmake write_clean_tree ${cases})
