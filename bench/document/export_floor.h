/* The export benchmark's floor (export_floor.c): the CSV or the page of
 * count lines, each lines[i] of lengths[i] bytes of UTF-8 without its line
 * break, written to path as the program's atomic save writes: 0, or -1 when
 * it could not. */
#ifndef QM_BENCH_EXPORT_FLOOR_H
#define QM_BENCH_EXPORT_FLOOR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the page says around its rows: its language, its title and the
 * table's caption. */
struct floor_page
{
    const char *language;
    const char *title;
    const char *caption;
};

/* page: the web page; none: the CSV. */
int floor_export(const char *const *lines, const size_t *lengths, size_t count, const struct floor_page *page,
                 const char *path);

#ifdef __cplusplus
}
#endif

#endif
