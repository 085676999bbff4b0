# The two helpers every folder uses: one library target per folder, one test executable per
# test folder.

# mercat_add_library(<name> [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of the folder's sources; the folder is its include root for users, so
# headers are included as "platform/sql/Database.h" and so on from the source root.
# A folder with no sources yet becomes an interface library.
function(mercat_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# mercat_add_test(<name> SOURCES ... [LIBS ...] [GUI] [LABELS ...] [TIMEOUT s])
# A Qt Test executable registered with ctest. GUI tests run on the offscreen platform.
# Every test finds the database definition through MERCAT_SQL_DIR and keeps its files in
# its own temporary folder, so tests run in parallel.
function(mercat_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # A home of its own for every test: the user's store, aliases and default database of a
  # test never touch the real ones.
  set(home ${PROJECT_BINARY_DIR}/test-home/${name})
  set(env "MERCAT_SQL_DIR=${MERCAT_SQL_SOURCE_DIR}" "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data" "MERCAT_REGISTRY_FILE=${home}/config/Mercat/registry.reg")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt.
function(mercat_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# mercat_add_test_folder(<prefix> LIBS ...)
# Every tst_*.cpp of the current folder is a GUI test program of its own; the folder's other
# sources are the fixtures they share, built once as <prefix>_testbed.
function(mercat_add_test_folder prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB programs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(programs)
    list(REMOVE_ITEM shared ${programs})
  endif()
  set(libs ${ARG_LIBS})
  if(shared)
    add_library(${prefix}_testbed STATIC ${shared})
    target_include_directories(${prefix}_testbed PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${prefix}_testbed PUBLIC ${libs} Qt6::Test)
    list(APPEND libs ${prefix}_testbed)
  endif()
  foreach(source ${programs})
    get_filename_component(name ${source} NAME_WE)
    mercat_add_test(${name} SOURCES ${source} GUI LIBS ${libs})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "MERCAT_RESOURCE_DIR=${MERCAT_RESOURCE_DIR}")
  endforeach()
endfunction()
