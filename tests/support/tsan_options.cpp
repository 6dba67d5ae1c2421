// The race checker's defaults for the test programs of a ThreadSanitizer
// build; TSAN_OPTIONS still wins, flag by flag. The runtime takes these
// from the program itself only: a definition in the engine's shared library
// is never asked.
//
// The longest history the checker keeps. A pool thread frees the queue page
// that the caller's thread allocated in Qt's thread pool when it takes the
// page's last task, which may be long after: the caller works through its
// own share of the batch meanwhile. With a shorter history the allocating
// stack is lost, and the report of that hand-over, which the suppression
// file names by the allocating function, shows up without any name to
// match (see tests/support/tsan.supp).
extern "C" const char* __tsan_default_options()
{
    return "history_size=7";
}
