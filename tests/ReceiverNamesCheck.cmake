# Runs the receiver-name check on small trees: each case adds one line to a
# file of an otherwise clean tree and says what the check must report
# ("passes" when it must pass). "@" stands for ";", which would split the list.
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/PlantedCases.cmake)
set(tree ${WORK_DIR}/receiver-names)

set(field_header src/game/field/FieldReceiver.h)
function(write_clean_tree root)
  # The clean part: a receiver's header and a sender that uses it.
  file(WRITE ${root}/${field_header}
       "#pragma once\n// The field, \"Field\".\nnamespace FieldReceiver {\n"
       "inline constexpr char NAME[] = \"Field\";\ninline constexpr char POST[] = \"post:Field\";\n"
       "inline constexpr char SCRIPT_LUA_NAME[] = \"lua:FieldFunc\";\n"
       "inline constexpr char SORT_TARGETS[] = \"Sort targets\";\n}\n")
  # The field's control: a message of the header, one it reads by its head,
  # a text of one word and one spelled nowhere else.
  file(WRITE ${root}/src/game/field/FieldControl.cpp
       "#include \"game/field/FieldReceiver.h\"\n"
       "void FieldControl::ReceiveMessage(const std::string& message)\n{\n"
       "    if (message == FieldReceiver::SORT_TARGETS) Sort()\;\n"
       "    if (StartsWith(message, \"comfort \", rest)) ShowHearts(rest)\;\n"
       "    if (message == \"show\" || message == \"Zero diver counter\") Show()\;\n}\n")
  file(WRITE ${root}/src/game/field/Item.cpp
       "#include \"game/field/FieldReceiver.h\"\n")
  file(WRITE ${root}/src/game/shop/Shop.cpp "#include \"game/app/MessageServer.h\"\n")
  file(WRITE ${root}/src/game/shop/ShopReceiver.h "#pragma once\n")
endfunction()

set(cases
    "src/game/field/Item.cpp|MessageServer::SendMessage(FieldReceiver::NAME, \"Found\")@" passes
    "src/game/field/Item.cpp|// tells \"Field\" what it found" passes
    "src/game/field/Item.cpp|int found = 0@ // \"post:Field\" hears of it next frame" passes
    "src/game/field/Controls.cpp|table.Add(\"Field\", &MakeControl<FieldControl>)@" passes
    "src/game/field/Item.cpp|const char* const OTHER = \"Fields\"@" passes
    "src/game/field/Item.cpp|MessageServer::SendMessage(\"post:\" + GetReceiverName(), \"again\")@" passes
    "src/game/field/Item.cpp|const char* const FIELD = \"Field\"@"
    "src/game/field/Item.cpp:2: \"Field\" (its name is in src/game/field/FieldReceiver.h)"
    "src/game/field/Item.cpp|queue.Add(\"post:Field\", \"later\", 1.0f)@"
    "src/game/field/Item.cpp:2: \"post:Field\" (its name is in src/game/field/FieldReceiver.h)"
    "src/game/shop/Shop.cpp|Say(\"lua:FieldFunc\", \"Exit\")@"
    "src/game/shop/Shop.cpp:2: \"lua:FieldFunc\" (its name is in src/game/field/FieldReceiver.h)"
    "src/game/shop/Shop.cpp|MessageServer::SendMessage(\"Shop mover\", \"move to in\")@"
    "src/game/shop/Shop.cpp: \"Shop mover\" (a receiver named by a text: give it a header)"
    "src/game/shop/Shop.cpp|bool here = MessageServer::IsReceiver(\n    \"Tutorial\")@"
    "src/game/shop/Shop.cpp: \"Tutorial\" (a receiver named by a text"
    "src/game/shop/Shop.cpp|MessageServer::SendMessage(FieldReceiver::NAME, FieldReceiver::SORT_TARGETS)@" passes
    "src/game/shop/Shop.cpp|MessageServer::SendMessage(FieldReceiver::NAME, \"show\")@" passes
    "src/game/shop/Shop.cpp|// says \"comfort 400,597\": MessageServer::SendMessage(FieldReceiver::NAME, \"comfort 400,597\")" passes
    "src/game/shop/Shop.cpp|MessageServer::SendMessage(FieldReceiver::NAME, \"comfort 400,597\")@"
    "src/game/shop/Shop.cpp: \"comfort 400,597\" is spelled in src/game/field/FieldControl.cpp too"
    "src/game/shop/Shop.cpp|const char* const JOY = \"comfort 400,597\"@ void Joy() { MessageServer::SendMessage(FieldReceiver::NAME, JOY)@ }"
    "src/game/shop/Shop.cpp: \"comfort 400,597\" is spelled in src/game/field/FieldControl.cpp too"
    "src/game/shop/Shop.cpp|void Say(const std::string& text) { MessageServer::SendMessage(FieldReceiver::NAME, text)@ }\nvoid Zero() { Say(\"Zero diver counter\")@ }"
    "src/game/shop/Shop.cpp: \"Zero diver counter\" is spelled in src/game/field/FieldControl.cpp too"
    "src/game/shop/Shop.cpp|_queue.Add(FieldReceiver::NAME, \"Zero diver counter\", 1.0f, false)@"
    "src/game/shop/Shop.cpp: \"Zero diver counter\" is spelled in src/game/field/FieldControl.cpp too"
    "src/game/shop/Shop.cpp|bool sorted = message == \"Sort targets\"@"
    "src/game/shop/Shop.cpp: \"Sort targets\" (a message declared in src/game/field/FieldReceiver.h"
    "src/game/shop/ShopReceiver.h|inline constexpr char NAME[] = \"Field\"@"
    "src/game/shop/ShopReceiver.h: \"Field\" is declared in src/game/field/FieldReceiver.h too")
cz_run_planted_cases("receiver name check" ${tree} ${CMAKE_CURRENT_LIST_DIR}/ReceiverNames.cmake write_clean_tree ${cases})
