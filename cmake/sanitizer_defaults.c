/* Default settings of the sanitizers, linked into every program and test of a
 * sanitizer build, so that running a test by hand behaves as it does under
 * ctest. The environment (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still
 * overrides them. */

/* Any undefined behaviour ends the program with a stack trace, so a test
 * that meets it fails. */
const char* __ubsan_default_options(void)
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __asan_default_options(void)
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

/* Font configuration keeps caches for the life of the process and never
 * frees them, as the desktop's secret store client (QtKeychain, libsecret
 * and its D-Bus layer) keeps its service and connection; that memory is the
 * system libraries', not a fault of this program. Only libraries outside
 * this build are named here. */
const char* __lsan_default_suppressions(void)
{
    return "leak:libfontconfig.so\n"
           "leak:libqt6keychain.so\n"
           "leak:libsecret-1.so\n"
           "leak:libgio-2.0.so\n";
}
