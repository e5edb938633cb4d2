/* floor.c - the floor for gcd's work: the same bytes through the same read and write calls
 * (128-byte reads, 128-byte blocks, the rest at the end), with nothing else done. It trusts its
 * input to be well-formed decimal pairs on CR LF lines, as the benchmark's input is. */
#include <string.h>
#include <unistd.h>

static unsigned char in[128];
static size_t in_pos, in_len;
static int at_end;
static unsigned char out[128];
static size_t out_len;

static int next_byte(void) {
  if (in_pos == in_len) {
    if (at_end)
      return -1;
    ssize_t count = read(0, in, sizeof in);
    if (count <= 0) {
      at_end = 1;
      return -1;
    }
    in_len = (size_t)count;
    in_pos = 0;
  }
  return in[in_pos++];
}

static void put(const char *text, size_t length) {
  while (length > 0) {
    size_t taken = length < sizeof out - out_len ? length : sizeof out - out_len;
    memcpy(out + out_len, text, taken);
    out_len += taken;
    text += taken;
    length -= taken;
    if (out_len == sizeof out) {
      write(1, out, sizeof out);
      out_len = 0;
    }
  }
}

static void put_int(int value) {
  char text[12];
  char *first = text + sizeof text;
  unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
  do
    *--first = (char)('0' + magnitude % 10);
  while ((magnitude /= 10) != 0);
  if (value < 0)
    *--first = '-';
  put(first, (size_t)(text + sizeof text - first));
}

static int read_int(void) {
  int c = next_byte();
  while (c >= 0 && c <= ' ')
    c = next_byte();
  if (c < 0)
    return 0;
  int negative = c == '-';
  if (negative)
    c = next_byte();
  unsigned value = 0;
  for (; c >= '0' && c <= '9'; c = next_byte())
    value = value * 10 + (unsigned)(c - '0');
  if (c >= 0)
    in_pos--; /* the separator stays for the line skip */
  return negative ? -(int)value : (int)value;
}

static void skip_line(void) {
  int c;
  while ((c = next_byte()) >= 0 && c != '\r')
    ;
  if (c == '\r' && (c = next_byte()) >= 0 && c != '\n')
    in_pos--;
}

#define PUT(text) put(text, sizeof text - 1)

int main(void) {
  PUT("\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94\r\n");
  PUT("\x82\x51\x82\xC2\x82\xCC\x90\x94\x82\xC6\x82\xB5\x82\xC4 0 0 "
      "\x82\xF0\x93\xFC\x82\xEA\x82\xE9"
      "\x82\xDC\x82\xC5\x8C\x4A\x82\xE8\x95\xD4\x82\xB5\x8E\xC0\x8D\x73\x82\xB5\x82\xDC\x82\xB7\r\n"
      "\r\n");
  for (;;) {
    PUT("\x82\x51\x82\xC2\x82\xCC\x90\xAE\x90\x94 [m n] ? ");
    int m = read_int(), n = read_int();
    skip_line();
    if (m == 0 && n == 0)
      break;
    int a = m < 0 ? -m : m, b = n < 0 ? -n : n;
    while (b > 0) {
      int r = a % b;
      a = b;
      b = r;
    }
    put_int(m);
    PUT(" \x82\xC6");
    put_int(n);
    PUT(" \x82\xCC\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94\x82\xCD");
    put_int(a);
    PUT(" \x82\xC5\x82\xB7\r\n\r\n");
  }
  if (out_len > 0)
    write(1, out, out_len);
  return 0;
}
