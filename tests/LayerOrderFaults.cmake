# The layer check on a small tree of its own making: an include pointing up, one between the
# two bottom folders, one into a folder that is in no layer and a file outside every layer are
# each reported with the file and the include, and the check fails; the same tree without them
# passes.
#
#   cmake -DWORK_DIR=<scratch folder> -DCHECK=<path of LayerOrder.cmake> -P tests/LayerOrderFaults.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/src/foundation/Base.h "#pragma once\n")
file(WRITE ${WORK_DIR}/src/platform/Os.h "#pragma once\n#include \"foundation/Base.h\"\n")
file(WRITE ${WORK_DIR}/src/engine/Frame.cpp
     "#include \"engine/Frame.h\"\n#include \"script/Value.h\"\n  #  include \"scene/Button.h\"\n#include <SDL/SDL.h>\n")
file(WRITE ${WORK_DIR}/src/scene/Button.h "#include \"Local.h\"\n#include \"engine/Frame.h\"\n#include \"support/Kit.h\"\n")
file(WRITE ${WORK_DIR}/src/Stray.cpp "\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected
    "src/Stray.cpp: in no layer"
    "src/engine/Frame.cpp: #include \"scene/Button.h\" points up from engine to scene"
    "src/platform/Os.h: #include \"foundation/Base.h\" points up from platform to foundation"
    "src/scene/Button.h: #include \"support/Kit.h\" names a folder that is in no layer"
    "4 include(s) break the layer order")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()
foreach(line ${expected})
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the report: ${line}\n${out}")
  endif()
endforeach()
foreach(clean "engine/Frame.h" "script/Value.h")
  string(FIND "${out}" "\"${clean}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a downward include was reported: ${clean}\n${out}")
  endif()
endforeach()

file(REMOVE ${WORK_DIR}/src/Stray.cpp)
file(WRITE ${WORK_DIR}/src/platform/Os.h "#pragma once\n")
file(WRITE ${WORK_DIR}/src/engine/Frame.cpp "#include \"engine/Frame.h\"\n#include \"script/Value.h\"\n")
file(WRITE ${WORK_DIR}/src/scene/Button.h "#include \"Local.h\"\n#include \"engine/Frame.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed a tree without faults:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message("the layer check reports every fault with its file and include")
