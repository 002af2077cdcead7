# Each subsystem folder builds a logic library (no widgets) and a window library.
# Sources are picked up by naming: files under ui/ belong to the window library.
function(tirasol_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB logic_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB ui_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
                                     ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  if(logic_src)
    add_library(tirasol_${name} STATIC ${logic_src})
    target_include_directories(tirasol_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tirasol_${name} PUBLIC Qt6::Core Qt6::Sql ${ARG_DEPENDS})
  endif()
  if(ui_src)
    add_library(tirasol_${name}_ui STATIC ${ui_src})
    target_include_directories(tirasol_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set(own "")
    if(logic_src)
      set(own tirasol_${name})
    endif()
    target_link_libraries(tirasol_${name}_ui PUBLIC ${own} Qt6::Widgets Qt6::PrintSupport ${ARG_UI_DEPENDS})
  endif()
endfunction()

# One Qt Test executable per test source; run once per database the environment offers.
function(tirasol_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src ${test_src})
    get_filename_component(base ${src} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE tirasol_testsupport ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${target} COMMAND ${target})
    # Qt Test's own watchdog (5 minutes a function) stopped password hashing on a loaded machine;
    # it is there for a test that hangs, not for a slow one.
    set_tests_properties(${target} PROPERTIES ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;QTEST_FUNCTION_TIMEOUT=900000")
  endforeach()
endfunction()
