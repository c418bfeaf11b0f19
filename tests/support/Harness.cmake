# The test host: the host's protocol driver and session set-up, compiled from host/ for
# the tests, and a dialog window around the extension's parent pane.
if(NOT TARGET shell-test-harness)
  add_library(shell-test-harness STATIC
    ${CMAKE_SOURCE_DIR}/host/Extension.cpp
    ${CMAKE_SOURCE_DIR}/host/PrinterDescription.cpp
    ${CMAKE_SOURCE_DIR}/host/ProtocolCheck.cpp
    ${CMAKE_SOURCE_DIR}/host/SessionSetup.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/TestHost.cpp)
  target_include_directories(shell-test-harness PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(shell-test-harness PUBLIC ardenta-platform Cups::Cups GTest::gtest)
  target_compile_definitions(shell-test-harness PRIVATE
    ARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ARD_BUNDLE_DIR="${ARD_BUNDLE_DIR}")
  add_dependencies(shell-test-harness Trellan)
endif()
