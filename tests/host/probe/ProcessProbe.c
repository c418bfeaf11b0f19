/* A library preloaded into printdialog by the whole-process tests. It counts the opens of
 * one file (ARD_PROBE_FILE, compared as given) and, when the process exits, writes the
 * count and the process's memory map (/proc/self/maps) to ARD_PROBE_REPORT:
 *   opens N
 *   <the lines of /proc/self/maps>
 * The opens are counted where every reader of a file ends up: open, openat and fopen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts opens of one watched file by standing in front of the C library's open functions, and
   writes a report when the library is unloaded at exit. Each wrapper passes its path to count and
   then forwards the call with its arguments to the real function, so the program gets the usual
   result. The total is kept in gOpens, which report prints. */
static int gOpens = 0;

static void count(const char* path) {
    /* The count goes up before the real call, so failed opens are included. Without ARD_PROBE_FILE
       nothing is counted. */
    const char* watched = getenv("ARD_PROBE_FILE");
    if (path && watched && strcmp(path, watched) == 0) ++gOpens;
}

static mode_t modeArgument(int flags, va_list args) {
    /* The mode is an optional argument, passed when a call may create a file. With none of these
       bits set, 0 is forwarded. */
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

/* RTLD_NEXT finds the next definition after this library; calling the function by its own name
   would come back here without end. The pointer is looked up on the first call and kept. */
#define FORWARD_OPEN(name)                                                     \
    int name(const char* path, int flags, ...) {                               \
        static int (*real)(const char*, int, ...) = NULL;                      \
        if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        va_list args;                                                          \
        va_start(args, flags);                                                 \
        mode_t mode = modeArgument(flags, args);                               \
        va_end(args);                                                          \
        count(path);                                                           \
        return real(path, flags, mode);                                        \
    }
/* Programs built for large files may call the 64 names, so both are wrapped. */
FORWARD_OPEN(open)
FORWARD_OPEN(open64)

#define FORWARD_OPENAT(name)                                                   \
    int name(int dir, const char* path, int flags, ...) {                      \
        static int (*real)(int, const char*, int, ...) = NULL;                 \
        if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        va_list args;                                                          \
        va_start(args, flags);                                                 \
        mode_t mode = modeArgument(flags, args);                               \
        va_end(args);                                                          \
        count(path);                                                           \
        return real(dir, path, flags, mode);                                   \
    }
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)

#define FORWARD_FOPEN(name)                                                    \
    FILE* name(const char* path, const char* mode) {                           \
        static FILE* (*real)(const char*, const char*) = NULL;                 \
        if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, #name); \
        count(path);                                                           \
        return real(path, mode);                                               \
    }
FORWARD_FOPEN(fopen)
FORWARD_FOPEN(fopen64)

__attribute__((destructor)) static void report(void) {
    /* Destructors run on a normal exit; a process that ends through _exit or a signal leaves no
       report. */
    const char* path = getenv("ARD_PROBE_REPORT");
    if (!path) return;
    static FILE* (*realFopen)(const char*, const char*) = NULL;
    /* The real fopen keeps the report's own opens out of the count. */
    realFopen = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    FILE* out = realFopen(path, "w");
    if (!out) return;
    fprintf(out, "opens %d\n", gOpens);
    FILE* maps = realFopen("/proc/self/maps", "r");
    if (maps) {
        /* A line longer than the buffer is copied in pieces and stays whole, since fputs adds no
           newline. */
        char line[4096];
        while (fgets(line, sizeof line, maps)) fputs(line, out);
        fclose(maps);
    }
    fclose(out);
}
