# Fuzz targets of the readers. Each target's seed corpus (fuzz/corpus/<name>)
# is replayed by an ordinary test built with the project's compiler; with
# TARNWICK_FUZZ=ON (clang only) the libFuzzer programs <name>_fuzzer are built
# too, from their own instrumented copy of the core library.

set(TARNWICK_FUZZ_TARGETS free_format control_file main_input met_data)
set(TARNWICK_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)

foreach(name ${TARNWICK_FUZZ_TARGETS})
  add_executable(${name}_replay ${TARNWICK_FUZZ_DIR}/${name}_fuzzer.cc ${TARNWICK_FUZZ_DIR}/replay_main.cc)
  target_link_libraries(${name}_replay PRIVATE tarnwick_core)
  target_include_directories(${name}_replay PRIVATE ${TARNWICK_FUZZ_DIR})
  add_test(NAME fuzz_corpus_${name} COMMAND ${name}_replay ${TARNWICK_FUZZ_DIR}/corpus/${name})
endforeach()

option(TARNWICK_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(TARNWICK_FUZZ)
  set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  tarnwick_lane_kernel_options()
  add_library(tarnwick_fuzz_core STATIC ${TARNWICK_SOURCES})
  target_include_directories(tarnwick_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tarnwick_fuzz_core PUBLIC hwy::hwy)
  target_compile_options(tarnwick_fuzz_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  foreach(name ${TARNWICK_FUZZ_TARGETS})
    add_executable(${name}_fuzzer ${TARNWICK_FUZZ_DIR}/${name}_fuzzer.cc)
    target_link_libraries(${name}_fuzzer PRIVATE tarnwick_fuzz_core)
    target_include_directories(${name}_fuzzer PRIVATE ${TARNWICK_FUZZ_DIR})
    target_compile_options(${name}_fuzzer PRIVATE ${fuzz_flags})
    target_link_options(${name}_fuzzer PRIVATE ${fuzz_flags})
  endforeach()
endif()
