# Unity builds: each of our targets compiles its C++ sources in batches of
# DD_UNITY_BATCH files, one translation unit a batch, so the standard library,
# GoogleTest and the engine's wide headers are parsed and their inline code
# generated once a batch instead of once a file. Most of a clean build is that
# repeated work.
#
# CMake's own unity build writes absolute paths into its batch files, so two
# clones of the same commit never share a compiler cache entry. The batches
# here include their sources by paths relative to the batch file, and every
# tree lives at the same place inside its clone (build/<name>), so a fresh
# clone's batches are the same bytes as any other clone's.
#
# A source is left out of the batches (and compiled on its own) when it sets
# SKIP_UNITY_BUILD_INCLUSION, has per-source compile options or definitions,
# or is not C++.
# Files of one batch share one translation unit: file-scope helpers (anonymous
# namespaces, statics) need names unique within their target, and a file's own
# macros are #undef'd at its end.

option(DD_UNITY "Compile each target's sources in batches (unity builds)" ON)
set(DD_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# The targets of a folder and of every folder below it.
function(_dd_unity_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _dd_unity_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The C++ sources of a target that may join a batch, as absolute paths.
function(_dd_unity_candidates target out)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  set(result "")
  foreach(src IN LISTS srcs)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(IS_ABSOLUTE ${src})
      set(path ${src})
    elseif(EXISTS ${srcdir}/${src})
      set(path ${srcdir}/${src})
    else()
      set(path ${bindir}/${src})
    endif()
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(opts ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(defs ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(headerOnly ${path} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
    if(skip OR opts OR defs OR headerOnly)
      continue()
    endif()
    list(APPEND result ${path})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Batches every C++ target of the project.
function(dd_unity_all)
  if(NOT DD_UNITY)
    return()
  endif()
  _dd_unity_targets(${PROJECT_SOURCE_DIR} all)
  set(batched "")
  foreach(t IN LISTS all)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      list(APPEND batched ${t})
    endif()
  endforeach()
  # Every target's candidates are taken before any source is marked as
  # included, so a source two targets of a folder share joins both.
  foreach(t IN LISTS batched)
    _dd_unity_candidates(${t} srcs_${t})
  endforeach()

  foreach(t IN LISTS batched)
    set(srcs ${srcs_${t}})
    list(LENGTH srcs n)
    if(n EQUAL 0)
      continue()
    endif()
    get_target_property(bindir ${t} BINARY_DIR)
    set(dir ${bindir}/unity)
    set(index 0)
    set(count 0)
    set(content "")
    set(batches "")
    foreach(src IN LISTS srcs)
      file(RELATIVE_PATH rel ${dir} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL DD_UNITY_BATCH)
        file(CONFIGURE OUTPUT ${dir}/${t}_${index}.cpp CONTENT "${content}")
        list(APPEND batches ${dir}/${t}_${index}.cpp)
        math(EXPR index "${index} + 1")
        set(count 0)
        set(content "")
      endif()
    endforeach()
    if(count GREATER 0)
      file(CONFIGURE OUTPUT ${dir}/${t}_${index}.cpp CONTENT "${content}")
      list(APPEND batches ${dir}/${t}_${index}.cpp)
    endif()
    set_source_files_properties(${srcs} TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${t} PRIVATE ${batches})
  endforeach()
endfunction()
