# The release tool: makes the release key pair and signs the files put on the update
# server (README, "Releasing an update"). Not part of the app folder.
add_executable(morvane-release ${CMAKE_CURRENT_LIST_DIR}/release_tool.cpp)
target_link_libraries(morvane-release PRIVATE morvane_core)
set_target_properties(morvane-release PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
