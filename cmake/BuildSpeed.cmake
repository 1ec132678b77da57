# What keeps a cold build quick on a small machine.
#
# RelWithDebInfo keeps line tables only (-g1): backtraces, sanitizers and
# profilers still name the file and line, while the objects are a fifth of
# the size and compile a quarter faster. A build for stepping through the
# debugger is configured with CMAKE_BUILD_TYPE=Debug.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")

# lld links the large test programs in a fraction of the time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TARVO_HAVE_LLD)
if(TARVO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The test programs compile as unity builds: a test file is small beside the
# headers it includes, so eight of them in one compilation cost little more
# than one. The names a test file keeps in its anonymous namespace must
# therefore differ from those of the other files of its test program.
set(TARVO_TEST_UNITY_BATCH 8)
