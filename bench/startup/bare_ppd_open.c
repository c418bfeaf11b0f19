/* The bare C program a dialog's opening is compared with: it opens a PPD with libcups,
 * marks its defaults and closes it, which is the least any reader of the file does.
 * Usage: bare_ppd_open FILE.ppd (exit status 0 when the file parsed). */
#include <cups/ppd.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ppd_file_t* ppd = ppdOpenFile(argv[1]);
    if (!ppd) return 1;
    ppdMarkDefaults(ppd);
    ppdClose(ppd);
    return 0;
}
