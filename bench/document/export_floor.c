/* The floor of the export benchmark: a C program writing the same bytes as
 * the list window's export, from the same lines held in memory as UTF-8:
 * the CSV's quoting, doubled quotes and apostrophe before a formula, or the
 * page's escapes, into a buffer of a megabyte written with write(2), into a
 * temporary file beside the target that is synced and renamed over it, the
 * directory synced after: the same steps that make the program's save safe.
 */

#include "export_floor.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kBufferBytes = 1 << 20 };

struct out {
    int fd;
    char *buf;
    size_t n;
    int failed;
};

static void flush(struct out *o)
{
    size_t done = 0;
    while (done < o->n && !o->failed) {
        const ssize_t w = write(o->fd, o->buf + done, o->n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            o->failed = 1;
        else
            done += (size_t)w;
    }
    o->n = 0;
}

static void put(struct out *o, const char *s, size_t len)
{
    if (o->n + len > kBufferBytes)
        flush(o);
    if (len > kBufferBytes) {
        const size_t keep = o->n;
        o->n = len;
        char *buf = o->buf;
        o->buf = (char *)s;
        flush(o);
        o->buf = buf;
        o->n = keep;
        return;
    }
    memcpy(o->buf + o->n, s, len);
    o->n += len;
}

static void putc1(struct out *o, char c)
{
    if (o->n == kBufferBytes)
        flush(o);
    o->buf[o->n++] = c;
}

/* ---- CSV ---- */

static int blank_at_start(const unsigned char *s, size_t n)
{
    return (n >= 1 && (s[0] == ' ' || s[0] == '\t')) || (n >= 2 && s[0] == 0xC2 && s[1] == 0xA0)
        || (n >= 3 && s[0] == 0xE3 && s[1] == 0x80 && s[2] == 0x80);
}

static int blank_at_end(const unsigned char *s, size_t n)
{
    return (n >= 1 && (s[n - 1] == ' ' || s[n - 1] == '\t'))
        || (n >= 2 && s[n - 2] == 0xC2 && s[n - 1] == 0xA0)
        || (n >= 3 && s[n - 3] == 0xE3 && s[n - 2] == 0x80 && s[n - 1] == 0x80);
}

static int signed_number(const char *s, size_t n)
{
    int digits = 0, mark = 0;
    for (size_t i = 1; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = 1;
        else if ((s[i] == '.' || s[i] == ',') && digits && !mark && i + 1 < n)
            mark = 1;
        else
            return 0;
    }
    return digits;
}

static int formula(const char *s, size_t n)
{
    if (n == 0)
        return 0;
    if (s[0] == '=' || s[0] == '@')
        return 1;
    if (s[0] == '+' || s[0] == '-')
        return n > 1 && !signed_number(s, n);
    return 0;
}

static void csv_field(struct out *o, const char *s, size_t n, int alone)
{
    int quoted = n == 0 ? alone : blank_at_start((const unsigned char *)s, n) || blank_at_end((const unsigned char *)s, n);
    for (size_t i = 0; i < n && !quoted; ++i)
        quoted = s[i] == ',' || s[i] == '"' || s[i] == '\r' || s[i] == '\n';
    if (quoted)
        putc1(o, '"');
    if (formula(s, n))
        putc1(o, '\'');
    if (!quoted) {
        put(o, s, n);
        return;
    }
    size_t from = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == '"') {
            put(o, s + from, i + 1 - from);
            putc1(o, '"');
            from = i + 1;
        }
    }
    put(o, s + from, n - from);
    putc1(o, '"');
}

static void csv_line(struct out *o, const char *s, size_t n)
{
    const char *tab = memchr(s, '\t', n);
    const int alone = tab == NULL;
    size_t from = 0;
    while (tab) {
        csv_field(o, s + from, (size_t)(tab - (s + from)), alone);
        putc1(o, ',');
        from = (size_t)(tab - s) + 1;
        tab = memchr(s + from, '\t', n - from);
    }
    csv_field(o, s + from, n - from, alone);
    put(o, "\r\n", 2);
}

/* ---- HTML ---- */

static void hex2(struct out *o, unsigned v)
{
    static const char digits[] = "0123456789abcdef";
    putc1(o, digits[(v >> 4) & 0xF]);
    putc1(o, digits[v & 0xF]);
}

static void html_text(struct out *o, const char *text, size_t n)
{
    const unsigned char *s = (const unsigned char *)text;
    size_t from = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        const char *entity = NULL;
        size_t skip = 1;
        unsigned code = 0;
        int escape = 0; /* 1: \xhh, 2: \uhhhh, 3: \U00hhhhhh */
        if (c == '&')
            entity = "&amp;";
        else if (c == '<')
            entity = "&lt;";
        else if (c == '>')
            entity = "&gt;";
        else if (c == '"')
            entity = "&quot;";
        else if (c == '\r')
            entity = "\\r";
        else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\f') || c == 0x7F)
            escape = 1, code = c;
        else if (c == 0xC2 && i + 1 < n && s[i + 1] >= 0x80 && s[i + 1] <= 0x9F)
            escape = 2, code = s[i + 1], skip = 2;
        else if (c == 0xEF && i + 2 < n
                 && ((s[i + 1] == 0xB7 && s[i + 2] >= 0x90 && s[i + 2] <= 0xAF)
                     || (s[i + 1] == 0xBF && (s[i + 2] == 0xBE || s[i + 2] == 0xBF))))
            escape = 2, code = 0xF000u | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu), skip = 3;
        else if (c >= 0xF0 && i + 3 < n) {
            const unsigned cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6)
                | (s[i + 3] & 0x3Fu);
            if ((cp & 0xFFFEu) == 0xFFFEu)
                escape = 3, code = cp, skip = 4;
        }
        if (!entity && !escape)
            continue;
        put(o, text + from, i - from);
        if (entity) {
            put(o, entity, strlen(entity));
        } else if (escape == 1) {
            put(o, "\\x", 2);
            hex2(o, code);
        } else if (escape == 2) {
            put(o, "\\u", 2);
            hex2(o, code >> 8);
            hex2(o, code);
        } else {
            put(o, "\\U00", 4);
            hex2(o, code >> 16);
            hex2(o, code >> 8);
            hex2(o, code);
        }
        i += skip - 1;
        from = i + 1;
    }
    put(o, text + from, n - from);
}

static void html_line(struct out *o, const char *s, size_t n)
{
    put(o, "<tr>", 4);
    size_t from = 0;
    for (;;) {
        const char *tab = memchr(s + from, '\t', n - from);
        const size_t end = tab ? (size_t)(tab - s) : n;
        put(o, "<td>", 4);
        html_text(o, s + from, end - from);
        put(o, "</td>", 5);
        if (!tab)
            break;
        from = end + 1;
    }
    put(o, "</tr>\n", 6);
}

static void html_head(struct out *o, const struct floor_page *page)
{
    static const char a[] = "<!DOCTYPE html>\n<html lang=\"";
    static const char b[] = "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    static const char c[] = "</title>\n</head>\n<body>\n<table>\n<caption>";
    static const char d[] = "</caption>\n<tbody>\n";
    put(o, a, sizeof a - 1);
    html_text(o, page->language, strlen(page->language));
    put(o, b, sizeof b - 1);
    html_text(o, page->title, strlen(page->title));
    put(o, c, sizeof c - 1);
    html_text(o, page->caption, strlen(page->caption));
    put(o, d, sizeof d - 1);
}

/* ---- the file ---- */

int floor_export(const char *const *lines, const size_t *lengths, size_t count, const struct floor_page *page,
                 const char *path)
{
    const char *slash = strrchr(path, '/');
    const size_t dirLength = slash ? (size_t)(slash - path) : 1;
    char *dir = malloc(dirLength + 1);
    char *temp = malloc(strlen(path) + 16);
    if (!dir || !temp)
        return -1;
    memcpy(dir, slash ? path : ".", dirLength);
    dir[dirLength] = 0;
    sprintf(temp, "%s/.floor.XXXXXX", dir);
    struct out o = {mkstemp(temp), malloc(kBufferBytes), 0, 0};
    if (o.fd < 0 || !o.buf)
        return -1;
    fchmod(o.fd, 0644);
    if (page) {
        html_head(&o, page);
        for (size_t i = 0; i < count; ++i)
            html_line(&o, lines[i], lengths[i]);
        static const char tail[] = "</tbody>\n</table>\n</body>\n</html>\n";
        put(&o, tail, sizeof tail - 1);
    } else {
        put(&o, "\xEF\xBB\xBF", 3);
        for (size_t i = 0; i < count; ++i) {
            if (lengths[i] == 0)
                put(&o, "\"\"\r\n", 4);
            else
                csv_line(&o, lines[i], lengths[i]);
        }
    }
    flush(&o);
    const int failed = o.failed || fsync(o.fd) != 0;
    close(o.fd);
    free(o.buf);
    if (failed || rename(temp, path) != 0) {
        unlink(temp);
        return -1;
    }
    const int dirFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    free(dir);
    free(temp);
    return 0;
}
