# solver.cmake -- the solver library, its reader of the program's blocks, and korvex-solve
find_package(Threads REQUIRED)
add_library(korvex_solver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/distance_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notation_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mirror_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/two_phase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scramble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/class_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour_optimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pruned_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/all_solutions.cpp
)
target_include_directories(korvex_solver PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvex_solver PUBLIC Threads::Threads korvex_random_numbers)

# Reads a position off the program's block table (the caller links the table).
add_library(korvex_solver_blocks STATIC ${CMAKE_CURRENT_LIST_DIR}/block_position.cpp)
target_include_directories(korvex_solver_blocks PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvex_solver_blocks PUBLIC korvex_solver)

add_library(korvex_solve_command STATIC ${CMAKE_CURRENT_LIST_DIR}/solve_command.cpp
            ${CMAKE_CURRENT_LIST_DIR}/colour_command.cpp
            ${CMAKE_CURRENT_LIST_DIR}/colour_stats.cpp
            ${CMAKE_CURRENT_LIST_DIR}/all_command.cpp)
target_link_libraries(korvex_solve_command PUBLIC korvex_solver)
# --version prints the release that CMakeLists.txt generates into app/version.h.
target_include_directories(korvex_solve_command PRIVATE ${PROJECT_BINARY_DIR}/generated)

if(NOT EMSCRIPTEN)
  add_executable(korvex-solve ${CMAKE_CURRENT_LIST_DIR}/korvex_solve_main.cpp)
  target_link_libraries(korvex-solve PRIVATE korvex_solve_command)
endif()
