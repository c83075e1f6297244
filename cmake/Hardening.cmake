# The usual Debian hardening for every target: fortified libc calls, stack
# protector, position-independent executables and a read-only, eagerly bound
# relocation table.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
# Fortification only works with the optimiser on, and it fights with the
# sanitizers of the fuzz build; a compiler that already defines it (as some
# distributions' do) is overridden rather than warned about.
if(NOT VARNOLET_FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro,-z,now)
