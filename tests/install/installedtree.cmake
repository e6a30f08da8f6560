# Installs the build into a temporary prefix and builds the host in HOST_DIR against
# that tree alone, once through find_package(Pendrova) and once through pkg-config.
# The folder is left behind when a step fails, for a look.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The host prints the outline text of its grid; "Pline.1" opens the first block.
# (The process output reaches this script with its CR LF line ends as LF.)
function(check_host_output text how)
  if(NOT text MATCHES "^Pline\\.1\n[-0-9.]+,[-0-9.]+\n")
    message(FATAL_ERROR "the host built with ${how} printed:\n${text}")
  endif()
endfunction()

set(tmp $ENV{TMPDIR})
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(WORK_DIR ${tmp}/pendrova-installed-${tag})
file(MAKE_DIRECTORY ${WORK_DIR})
message(STATUS "installing into ${WORK_DIR}/prefix")
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(library ${prefix}/${LIBDIR}/libPendrova.so)
if(NOT EXISTS ${library} OR NOT IS_SYMLINK ${library})
  message(FATAL_ERROR "no link libPendrova.so to the versioned library in ${prefix}/${LIBDIR}")
endif()
file(GLOB versioned ${prefix}/${LIBDIR}/libPendrova.so.*.*)
if(NOT versioned)
  message(FATAL_ERROR "no versioned libPendrova.so.X.Y in ${prefix}/${LIBDIR}")
endif()

# Nothing installed may point back at the sources or the build.
file(GLOB_RECURSE texts ${prefix}/*.h ${prefix}/*.cmake ${prefix}/*.pc)
foreach(file IN LISTS texts)
  file(READ ${file} content)
  foreach(dir ${SOURCE_DIR} ${BUILD_DIR})
    string(FIND "${content}" "${dir}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${dir}")
    endif()
  endforeach()
endforeach()

# The host's sources are copied out, so that only the installed tree is on its paths.
file(COPY ${HOST_DIR}/ DESTINATION ${WORK_DIR}/host)

run(${CMAKE_COMMAND} -S ${WORK_DIR}/host -B ${WORK_DIR}/host-build
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build)
run(${WORK_DIR}/host-build/pendrova-installed-host)
check_host_output("${out}" "the CMake package")

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags pendrova)
separate_arguments(cflags UNIX_COMMAND "${out}")
run(pkg-config --libs pendrova)
separate_arguments(libs UNIX_COMMAND "${out}")
run(${C_COMPILER} -std=c99 -pedantic-errors -Wall -Wextra -Werror ${cflags}
  ${WORK_DIR}/host/main.c -o ${WORK_DIR}/pkgconfig-host ${libs})
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
run(${WORK_DIR}/pkgconfig-host)
check_host_output("${out}" "pkg-config")

file(REMOVE_RECURSE ${WORK_DIR})
