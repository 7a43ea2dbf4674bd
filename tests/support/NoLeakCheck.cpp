// Linked into the tests that draw: the system's GL driver keeps a few
// allocations for the life of the process and unloads itself before the leak
// check, so their stacks cannot be told from ours. Address and
// undefined-behaviour checks stay on; only the leak report is off.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
